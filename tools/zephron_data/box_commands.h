#pragma once
// The two commands of zephron-data. Both print to `out`, report failures to `err` and return the
// process's exit status: 0 on success, 1 when the box is missing, in use by a running Zephron or
// unreadable.

#include <filesystem>
#include <ostream>
#include <string>

namespace zephron::data {

inline constexpr int kFailureStatus = 1;

// Opens the box `name` in `dir` through the store, with the application's record adapters, and
// prints one line {"key": K, "value": V} per entry, in key order. The store's own opening rules
// apply, including its recovery of a damaged file tail.
int dumpBox(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err);

// Reads the box file `name` in `dir` without opening the box (nothing is created, locked for
// longer than a check, cut or written) and prints one JSON object: "box", "fileSize", "frames",
// "liveKeys", "obsoleteFrames" (frames superseded by a later frame of their key, and deletions)
// and "firstInvalidFrame" (the offset where the valid frames end, or "none").
int printBoxStats(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err);

}  // namespace zephron::data
