#pragma once
// The store's only console output: the recovery notices and the registration warning.
// Lines go to standard output unless a sink is installed (tests capture them this way).

#include <functional>
#include <string_view>

namespace zorv {

using ConsoleSink = std::function<void(std::string_view line)>;

// Installs `sink` (an empty function restores standard output); returns the previous sink.
ConsoleSink setConsoleSink(ConsoleSink sink);
void printLine(std::string_view line);

}  // namespace zorv
