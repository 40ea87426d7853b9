#pragma once
// The folder the program keeps its box files in, as the command line chose it.

#include <QString>
#include <optional>

#include "wiring/command_line.h"

namespace zephron {

// The chosen folder as an absolute path: the working folder, the folder given (relative to the
// working folder), or the platform's per-user folder for this application's data
// (~/.local/share/zephron on Linux).
QString dataFolderPath(const CommandLine& line);

// Makes `folder` with any missing parents and checks that files can be made in it. Returns why
// it cannot hold the data, in the words the user reads, or nothing when it can.
std::optional<QString> prepareDataFolder(const QString& folder);

}  // namespace zephron
