#pragma once
// The store's only console output: the recovery notices and the registration warning on
// standard output, and failures that no caller hears of (a compaction that a write set off) on
// standard error. A sink, when installed, takes both (tests capture them this way, and a tool
// whose standard output is data sends them elsewhere).

#include <functional>
#include <string_view>

namespace zorv {

using ConsoleSink = std::function<void(std::string_view line)>;

// Installs `sink` (an empty function restores standard output); returns the previous sink.
ConsoleSink setConsoleSink(ConsoleSink sink);
void printLine(std::string_view line);
void printErrorLine(std::string_view line);

}  // namespace zorv
