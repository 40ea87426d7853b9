// The command line: which requests it makes, where it puts the data, and what the program does
// with it before anything is opened.

#include "wiring/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "wiring/data_folder.h"

namespace zephron {
namespace {

using Request = CommandLine::Request;
using DataFolder = CommandLine::DataFolder;

struct LineCase {
    QStringList arguments;
    Request request;
    DataFolder dataFolder;
    QString givenFolder;
};

TEST(CommandLine, ReadsEachRequestAndDataFolder) {
    const QString program = QStringLiteral("zephron");
    const std::vector<LineCase> cases{
        {{}, Request::Start, DataFolder::Working, {}},
        {{"--data-dir", "some/where"}, Request::Start, DataFolder::Given, "some/where"},
        {{"--data-dir=/tmp/zephron data"}, Request::Start, DataFolder::Given, "/tmp/zephron data"},
        {{"--user-data"}, Request::Start, DataFolder::PerUser, {}},
        {{"--help"}, Request::PrintHelp, DataFolder::Working, {}},
        {{"-h"}, Request::PrintHelp, DataFolder::Working, {}},
        {{"--help-all"}, Request::PrintHelp, DataFolder::Working, {}},
        {{"--version"}, Request::PrintVersion, DataFolder::Working, {}},
        {{"-v"}, Request::PrintVersion, DataFolder::Working, {}},
        // Help and version are answered whatever else is on the line, the toolkit's own
        // options included, before the toolkit has taken those out.
        {{"--bogus", "--help"}, Request::PrintHelp, DataFolder::Working, {}},
        {{"-platform", "offscreen", "--version"}, Request::PrintVersion, DataFolder::Working, {}},
        // A toolkit option is one word, not a run of one-letter options ("-stylesheet" holds
        // an h, "-reverse" a v).
        {{"-stylesheet", "x.qss"}, Request::Refuse, DataFolder::Working, {}},
        {{"-reverse"}, Request::Refuse, DataFolder::Working, {}},
        {{"--bogus"}, Request::Refuse, DataFolder::Working, {}},
        {{"stray"}, Request::Refuse, DataFolder::Working, {}},
        {{"--data-dir"}, Request::Refuse, DataFolder::Working, {}},
        {{"--data-dir", ""}, Request::Refuse, DataFolder::Working, {}},
        {{"--data-dir", "a", "--user-data"}, Request::Refuse, DataFolder::Working, {}},
    };
    for (const LineCase& line : cases) {
        SCOPED_TRACE(line.arguments.join(' ').toStdString());
        const CommandLine read = readCommandLine(QStringList{program} + line.arguments);
        EXPECT_EQ(read.request, line.request);
        EXPECT_EQ(read.dataFolder, line.dataFolder);
        EXPECT_EQ(read.givenFolder, line.givenFolder);
        if (line.request != Request::Start) {
            EXPECT_FALSE(read.text.isEmpty());
        }
    }
}

TEST(CommandLine, TheHelpNamesTheDataOptionsAndARefusalNamesTheCulprit) {
    const QString help = readCommandLine({"zephron", "--help"}).text;
    EXPECT_TRUE(help.contains("--data-dir <folder>")) << help.toStdString();
    EXPECT_TRUE(help.contains("--user-data")) << help.toStdString();
    EXPECT_TRUE(readCommandLine({"zephron", "--bogus"}).text.contains("bogus"));
    EXPECT_TRUE(readCommandLine({"zephron", "stray"}).text.contains("stray"));
}

TEST(DataFolder, AGivenFolderIsTakenFromTheWorkingFolder) {
    CommandLine line;
    line.dataFolder = DataFolder::Given;
    line.givenFolder = QStringLiteral("data/../zephron");
    EXPECT_EQ(dataFolderPath(line), QDir::current().filePath("zephron"));
    line.givenFolder = QDir::rootPath() + "elsewhere";
    EXPECT_EQ(dataFolderPath(line), QDir::rootPath() + "elsewhere");
    EXPECT_EQ(dataFolderPath(CommandLine{}), QDir::currentPath());
}

TEST(DataFolder, AMissingFolderIsMadeWithItsParents) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("one/twö/three"));
    EXPECT_EQ(prepareDataFolder(folder), std::nullopt);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the check leaves nothing behind";
    EXPECT_EQ(prepareDataFolder(folder), std::nullopt) << "an existing folder is fine";
}

TEST(DataFolder, AFolderThatCannotBeMadeOrWrittenSaysWhy) {
    QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto underAFile = prepareDataFolder(root.filePath(QStringLiteral("a-file/data")));
    ASSERT_TRUE(underAFile);
    EXPECT_TRUE(underAFile->startsWith("The folder could not be made: "))
        << underAFile->toStdString();
    EXPECT_TRUE(prepareDataFolder(file.fileName()));
#ifdef Q_OS_LINUX
    // Not even root makes files there.
    const auto unwritable = prepareDataFolder(QStringLiteral("/proc"));
    ASSERT_TRUE(unwritable);
    EXPECT_TRUE(unwritable->startsWith("Files cannot be written in it: "))
        << unwritable->toStdString();
#endif
}

// The program itself answers before anything is opened: help and version even before its
// toolkit starts, so without any display; nothing of it makes a file in its working folder.
TEST(CommandLine, TheProgramAnswersWithoutOpeningAnything) {
    QTemporaryDir folder;
    struct Run {
        QStringList arguments;
        // The display platform it runs on: X without a display to reach.
        const char* platform;
        int status;
        const char* printed;
    };
    for (const Run& run : {Run{{"--version"}, "xcb", 0, "zephron " ZEPHRON_VERSION "\n"},
                           Run{{"--help"}, "xcb", 0, "Usage: zephron [options]"},
                           Run{{"--bogus"},
                               "offscreen",
                               kCommandLineFailureStatus,
                               "zephron: Unknown option 'bogus'.\nTry 'zephron --help'.\n"}}) {
        SCOPED_TRACE(run.arguments.join(' ').toStdString());
        QProcess program;
        program.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", run.platform);
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZEPHRON_BINARY), run.arguments);
        ASSERT_TRUE(program.waitForFinished(-1));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), run.status) << err.toStdString();
        // The toolkit may say something of its own on the error stream first.
        EXPECT_TRUE(run.status == 0 ? out.startsWith(run.printed) : err.contains(run.printed))
            << out.toStdString() << err.toStdString();
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

}  // namespace
}  // namespace zephron
