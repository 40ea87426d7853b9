// zephron-data: looks into Zephron's box files, repairs them, and backs them up.
//   zephron-data dump BOX [--dir DIR]    every entry of the box as one JSON line, in key order
//   zephron-data stats BOX [--dir DIR]   file statistics as one JSON object
//   zephron-data repair BOX [--dir DIR]  what opening the box in the program does, as JSON
//   zephron-data backup [--dir DIR]      a snapshot of every box into DIR/backups
//   zephron-data backups [--dir DIR]     the snapshots, one JSON line each
//   zephron-data restore NAME [--dir DIR]  the snapshot NAME in place of the boxes
//   zephron-data export [--dir DIR]      every box as one JSON document (lossless)
//   zephron-data import FILE [--dir DIR] the boxes of an exported document in place of the boxes
//   zephron-data export-ics --out FOLDER [--dir DIR]
//                                        one iCalendar file of VTODOs per tag into FOLDER
//   zephron-data import-ics FILE... [--dir DIR]
//                                        the VTODOs of iCalendar files into the tags they name
//   zephron-data sync --server URL [--user NAME] [--dir DIR]
//                                        one sync pass with a CalDAV server; the password comes
//                                        from ZEPHRON_SYNC_PASSWORD, else the first line of
//                                        standard input, and is never stored
//   zephron-data --help                  this usage, on standard output
// dump, stats, backups and export only read; the other commands refuse while a running Zephron
// holds the folder's boxes. Before any command, a restore or import of the folder that a crash cut
// short after its commit is finished, as the program's next start would, so that every command
// sees the folder in one state. DIR defaults to the current working directory; every command but
// import and import-ics needs it to be a folder, and these make it when it is missing. Standard
// output carries the result only; everything else, the store's own console lines included, goes
// to standard error. BOX is a name, never a path.
// Exit status: 0, 1 when the command fails (no such folder, box or snapshot, a box in use, an
// unreadable file or document, any file-system error, with its message), 2 for a wrong command
// line.

#include <zorv/console.h>
#include <zorv/snapshots.h>
#include <zorv/zorv_error.h>

#include <QCoreApplication>
#include <QStringList>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "backup_commands.h"
#include "box_commands.h"
#include "ics_commands.h"
#include "sync_command.h"

namespace {

// The working folder, or "." when it cannot be told (it was removed): the commands then fail on
// the folder with its own message.
std::filesystem::path workingFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : folder;
}

struct Command {
    QString verb;
    QString operand;  // the box, snapshot or file; empty for the commands that take none
    std::filesystem::path dir;
    // sync's account.
    QString server;
    QString user;
    // export-ics's folder, import-ics's files.
    std::filesystem::path out;
    QStringList files;
};

bool takesOperand(const QString& verb) {
    return verb == "dump" || verb == "stats" || verb == "repair" || verb == "restore" ||
           verb == "import";
}

bool takesNone(const QString& verb) {
    return verb == "backup" || verb == "backups" || verb == "export" || verb == "sync" ||
           verb == "export-ics";
}

std::filesystem::path pathOf(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// Qt hands over the command line as the platform has it (wide on Windows), so names and folders
// arrive whole whatever the local code page.
std::optional<Command> parseCommand(const QStringList& arguments) {
    if (arguments.size() < 2) return std::nullopt;
    Command command{arguments[1], {}, workingFolder(), {}, {}, {}, {}};
    qsizetype next = 2;
    if (command.verb == "import-ics") {
        while (next < arguments.size() && !arguments[next].startsWith("--")) {
            command.files.push_back(arguments[next++]);
        }
        if (command.files.isEmpty()) return std::nullopt;
    } else if (takesOperand(command.verb)) {
        if (arguments.size() < 3) return std::nullopt;
        command.operand = arguments[next++];
    } else if (!takesNone(command.verb)) {
        return std::nullopt;
    }
    for (qsizetype i = next; i < arguments.size(); ++i) {
        if (arguments[i] == "--dir" && i + 1 < arguments.size()) {
            command.dir = pathOf(arguments[++i]);
        } else if (command.verb == "export-ics" && arguments[i] == "--out" &&
                   i + 1 < arguments.size()) {
            command.out = pathOf(arguments[++i]);
        } else if (command.verb == "sync" && arguments[i] == "--server" &&
                   i + 1 < arguments.size()) {
            command.server = arguments[++i];
        } else if (command.verb == "sync" && arguments[i] == "--user" && i + 1 < arguments.size()) {
            command.user = arguments[++i];
        } else {
            return std::nullopt;
        }
    }
    if (command.verb == "sync" && command.server.isEmpty()) return std::nullopt;
    if (command.verb == "export-ics" && command.out.empty()) return std::nullopt;
    return command;
}

constexpr const char* kUsage =
    "usage: zephron-data dump|stats|repair BOX [--dir DIR]\n"
    "       zephron-data backup|backups|export [--dir DIR]\n"
    "       zephron-data restore NAME [--dir DIR]\n"
    "       zephron-data import FILE [--dir DIR]\n"
    "       zephron-data export-ics --out FOLDER [--dir DIR]\n"
    "       zephron-data import-ics FILE... [--dir DIR]\n"
    "       zephron-data sync --server URL [--user NAME] [--dir DIR]\n"
    "       zephron-data --help\n";

bool asksForHelp(const QStringList& arguments) {
    return arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h");
}

// Whether the command may go on in its folder: every command but import, which makes its folder,
// needs one that is there. Says why not on standard error.
bool folderIsThere(const Command& command) {
    std::error_code error;
    if (command.verb == "import" || command.verb == "import-ics" ||
        std::filesystem::is_directory(command.dir, error)) {
        return true;
    }
    const std::u8string folder = command.dir.u8string();
    std::cerr << "zephron-data: there is no folder " << std::string(folder.begin(), folder.end())
              << "\n";
    return false;
}

// Whether the folder holds one state: a restore or import that a crash cut short is finished
// before any command reads a box file. Says why not on standard error.
bool folderIsSettled(const Command& command) {
    try {
        zorv::finishInterruptedReplacement(command.dir);
        return true;
    } catch (const zorv::ZorvError& failure) {
        std::cerr << "zephron-data: " << failure.message() << "\n";
    }
    return false;
}

// The password for sync: ZEPHRON_SYNC_PASSWORD, else the first line of standard input; none
// without a user.
std::string syncPassword(const Command& command) {
    if (command.user.isEmpty()) return {};
    if (qEnvironmentVariableIsSet("ZEPHRON_SYNC_PASSWORD")) {
        return qEnvironmentVariable("ZEPHRON_SYNC_PASSWORD").toStdString();
    }
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int run(const Command& command) {
    using namespace zephron::data;
    if (!folderIsThere(command) || !folderIsSettled(command)) return kFailureStatus;
    const std::string operand = command.operand.toStdString();
    const QString& verb = command.verb;
    if (verb == "dump") return dumpBox(operand, command.dir, std::cout, std::cerr);
    if (verb == "stats") return printBoxStats(operand, command.dir, std::cout, std::cerr);
    if (verb == "repair") return repairBox(operand, command.dir, std::cout, std::cerr);
    if (verb == "backup") return backupFolder(command.dir, std::cout, std::cerr);
    if (verb == "backups") return listBackups(command.dir, std::cout, std::cerr);
    if (verb == "restore") return restoreBackup(operand, command.dir, std::cout, std::cerr);
    if (verb == "export") return exportFolder(command.dir, std::cout, std::cerr);
    if (verb == "export-ics") return exportIcs(command.dir, command.out, std::cout, std::cerr);
    if (verb == "import-ics") {
        std::vector<std::filesystem::path> files;
        for (const QString& file : command.files) files.push_back(pathOf(file));
        return importIcs(files, command.dir, std::cout, std::cerr);
    }
    if (verb == "sync") {
        return syncFolder({command.dir, command.server.toStdString(), command.user.toStdString(),
                           syncPassword(command)},
                          std::cout, std::cerr);
    }
    return importFolder(pathOf(command.operand), command.dir, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (asksForHelp(QCoreApplication::arguments())) {
        std::cout << kUsage;
        return 0;
    }
    const auto command = parseCommand(QCoreApplication::arguments());
    if (!command) {
        std::cerr << kUsage;
        return 2;
    }
    zorv::setConsoleSink([](std::string_view line) { std::cerr << line << std::endl; });
    return run(*command);
}
