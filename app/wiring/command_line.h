#pragma once
// The program's command line: where its data lives, and the two requests that only print.
//   zephron                    the data in the working folder
//   zephron --data-dir DIR     the data in DIR (made when missing)
//   zephron --user-data        the data in the platform's per-user folder for applications
//   zephron --help | --version prints and ends
// The parser knows nothing of the toolkit's own options (-platform, -style, ...): they are taken
// out by the application object before the line is read for a start.

#include <QString>
#include <QStringList>

namespace zephron {

// Exit status of a command line that could not be read.
inline constexpr int kCommandLineFailureStatus = 2;

struct CommandLine {
    enum class Request { Start, PrintHelp, PrintVersion, Refuse };
    enum class DataFolder { Working, Given, PerUser };

    Request request = Request::Start;
    DataFolder dataFolder = DataFolder::Working;
    // The folder as given with --data-dir.
    QString givenFolder;
    // What to print: the help or version text, or why the line was refused.
    QString text;
};

// Reads `arguments` (the program's name first). Help and version win over everything else on
// the line, so that they can be answered before the toolkit starts.
CommandLine readCommandLine(const QStringList& arguments);

// Prints the text of a request that only prints (help and version on the standard output, a
// refusal on the standard error) and returns the exit status for it.
int answerWithoutStarting(const CommandLine& line);

}  // namespace zephron
