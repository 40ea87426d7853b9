// zephron-data: looks into Zephron's box files.
//   zephron-data dump BOX [--dir DIR]    every entry of the box as one JSON line, in key order
//   zephron-data stats BOX [--dir DIR]   file statistics as one JSON object, read-only
// DIR defaults to the current working directory. Exit status: 0, 1 when the box is missing, in
// use or unreadable, 2 for a wrong command line.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "box_commands.h"

namespace {

struct Command {
    std::string verb;
    std::string box;
    std::filesystem::path dir;
};

std::optional<Command> parseCommand(int argc, char* argv[]) {
    if (argc < 3) return std::nullopt;
    Command command{argv[1], argv[2], std::filesystem::current_path()};
    if (command.verb != "dump" && command.verb != "stats") return std::nullopt;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--dir" && i + 1 < argc) {
            command.dir = std::filesystem::u8path(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto command = parseCommand(argc, argv);
    if (!command) {
        std::cerr << "usage: zephron-data dump BOX [--dir DIR]\n"
                     "       zephron-data stats BOX [--dir DIR]\n";
        return 2;
    }
    if (command->verb == "dump") {
        return zephron::data::dumpBox(command->box, command->dir, std::cout, std::cerr);
    }
    return zephron::data::printBoxStats(command->box, command->dir, std::cout, std::cerr);
}
