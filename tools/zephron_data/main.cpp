// zephron-data: looks into Zephron's box files, and repairs them.
//   zephron-data dump BOX [--dir DIR]    every entry of the box as one JSON line, in key order
//   zephron-data stats BOX [--dir DIR]   file statistics as one JSON object
//   zephron-data repair BOX [--dir DIR]  what opening the box in the program does, as JSON
// dump and stats only read; repair refuses a box that a running Zephron holds. DIR defaults to
// the current working directory. Standard output carries JSON only; everything else, the
// store's own console lines included, goes to standard error. BOX is a name, never a path.
// Exit status: 0, 1 when BOX is no box name or the box is missing, in use or unreadable (any
// file-system error, with its message), 2 for a wrong command line.

#include <zorv/console.h>

#include <QCoreApplication>
#include <QStringList>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "box_commands.h"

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
    std::string box;  // UTF-8
    std::filesystem::path dir;
};

// Qt hands over the command line as the platform has it (wide on Windows), so names and folders
// arrive whole whatever the local code page.
std::optional<Command> parseCommand(const QStringList& arguments) {
    if (arguments.size() < 3) return std::nullopt;
    Command command{arguments[1], arguments[2].toStdString(), workingFolder()};
    if (command.verb != "dump" && command.verb != "stats" && command.verb != "repair") {
        return std::nullopt;
    }
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        if (arguments[i] == "--dir" && i + 1 < arguments.size()) {
            command.dir = std::filesystem::path(arguments[++i].toStdU16String());
        } else {
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const auto command = parseCommand(QCoreApplication::arguments());
    if (!command) {
        std::cerr << "usage: zephron-data dump BOX [--dir DIR]\n"
                     "       zephron-data stats BOX [--dir DIR]\n"
                     "       zephron-data repair BOX [--dir DIR]\n";
        return 2;
    }
    zorv::setConsoleSink([](std::string_view line) { std::cerr << line << std::endl; });
    using namespace zephron::data;
    if (command->verb == "dump") return dumpBox(command->box, command->dir, std::cout, std::cerr);
    if (command->verb == "stats") {
        return printBoxStats(command->box, command->dir, std::cout, std::cerr);
    }
    return repairBox(command->box, command->dir, std::cout, std::cerr);
}
