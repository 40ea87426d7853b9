#pragma once
// The commands of zephron-data. Each prints its results to `out` (JSON only), says everything
// else on `err`, and returns the process's exit status: 0 on success, 1 when the name is no box
// name (empty, ".", "..", or with a path separator, ":" or NUL: a box name is never a path), or
// the box is missing, in use (repair only) or unreadable (any file-system error).

#include <filesystem>
#include <ostream>
#include <string>

namespace zephron::data {

inline constexpr int kFailureStatus = 1;

// Reads the box file `name` in `dir` without opening the box: nothing is locked, created, cut or
// written, so a running Zephron is never disturbed. Prints one line {"key": K, "value": V} per
// entry the valid frames leave, in key order; when a frame is damaged, the entries of the frames
// before it, and where the damage starts on `err`. Holds one value at a time, so a file of any
// size is dumped in memory that grows only with its number of keys.
int dumpBox(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err);

// Reads the box file the same way and prints one JSON object: "box", "fileSize", "frames",
// "liveKeys", "obsoleteFrames" (frames superseded by a later frame of their key, and deletions)
// and "firstInvalidFrame" (the offset where the valid frames end, or "none").
int printBoxStats(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err);

// Opens the box as the program does, which repairs a damaged box file (the bytes cut kept in a
// side file), and prints one JSON object: "box", "repaired" and, for a repair, "bytesSetAside"
// and "sideFile". Refuses a box that a running Zephron holds.
int repairBox(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err);

}  // namespace zephron::data
