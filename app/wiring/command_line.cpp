/*
 * Turns the argument list into a CommandLine, and prints the answer when the line asks for no
 * start. readCommandLine parses without printing or exiting, then tests in a fixed order and
 * returns at the first match: help, version, parse errors, stray arguments, then the folder
 * options. Help, version and refusals leave as a request plus its text, which
 * answerWithoutStarting prints and turns into an exit status. Both take the program's name from
 * QCoreApplication, so it must be set before they run.
 */
#include "wiring/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace zephron {
namespace {

CommandLine refused(QString why) {
    CommandLine line;
    line.request = CommandLine::Request::Refuse;
    line.text = std::move(why);
    return line;
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform" is one unknown option, not the letters p, l, a, ... of short ones.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "A desktop to-do application: tags of tasks with deadlines. Without options the data is "
        "kept in the working folder."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the data in <folder>, which is made when missing."),
        QStringLiteral("folder"));
    const QCommandLineOption userData(
        QStringLiteral("user-data"),
        QStringLiteral("Keep the data in this user's folder for application data."));
    parser.addOption(dataDir);
    parser.addOption(userData);

    // Read to the end even past an unknown option, so that help and version are always seen.
    const bool understood = parser.parse(arguments);
    // Starts as a request to start in the working folder, so a line without options falls through
    // every test below and is returned unchanged.
    CommandLine line;
    // The toolkit's own options are not listed by this parser: both forms give the same help.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.request = CommandLine::Request::PrintHelp;
        // Before the application object exists the parser knows no program name.
        line.text = parser.helpText().replace(QLatin1String("<executable_name>"),
                                              QCoreApplication::applicationName());
        return line;
    }
    if (parser.isSet(version)) {
        line.request = CommandLine::Request::PrintVersion;
        line.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                  QCoreApplication::applicationVersion());
        return line;
    }
    // Tested after help and version: "--bogus --help" prints the help, while "--bogus" alone is
    // refused. A "--data-dir" that ends the line without a value is refused here too, by the
    // parser itself.
    if (!understood) return refused(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return refused(QStringLiteral("Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(dataDir) && parser.isSet(userData)) {
        return refused(QStringLiteral("Choose one of --data-dir and --user-data."));
    }
    if (parser.isSet(dataDir)) {
        // When the option is repeated, the last folder counts.
        line.givenFolder = parser.value(dataDir);
        // "--data-dir=" parses well but with an empty value, which dataFolderPath would resolve to
        // the working folder as if no option had been given.
        if (line.givenFolder.isEmpty())
            return refused(QStringLiteral("--data-dir needs a folder."));
        line.dataFolder = CommandLine::DataFolder::Given;
    } else if (parser.isSet(userData)) {
        line.dataFolder = CommandLine::DataFolder::PerUser;
    }
    return line;
}

int answerWithoutStarting(const CommandLine& line) {
    if (line.request == CommandLine::Request::Refuse) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(line.text),
                     qPrintable(QCoreApplication::applicationName()));
        return kCommandLineFailureStatus;
    }
    // Written as it stands, with no newline added: the text must bring its own, as the version
    // text does.
    std::fputs(qPrintable(line.text), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace zephron
