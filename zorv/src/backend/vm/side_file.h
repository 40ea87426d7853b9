#pragma once
// Where a repair keeps the bytes it cuts from a box file: a new file beside the box file, named
// "{box file name}.damaged-{yyyyMMdd-HHmmss}" after the local time of the repair. When that name
// is taken (two repairs within one second) "-2", "-3", … follow it, so that no side file ever
// takes the place of an earlier one.
//
// The bytes are written to "{name}.zorvd" first, and only the whole, synced file takes the side
// file's name: a kill during the copy leaves no part of the damage under a name that says it is
// all of it. The repair runs with the box's lock held, so one such file per box is enough; what a
// killed repair left there is emptied by the next one.

#include <cstdint>
#include <filesystem>

#include "platform/file.h"

namespace zorv {

// What a repair set aside.
struct SetAside {
    std::uint64_t bytes = 0;
    std::filesystem::path sideFile;
};

// Copies the bytes of `source` from `from` to its end into a new side file of the box file
// `boxPath` (written in progress, synced, then given its name) and returns it. `source` is the box
// file, or the compaction file that stands in for it. On failure no side file and no file in
// progress is left, and the error propagates.
SetAside setAsideDamage(platform::File& source, std::uint64_t from,
                        const std::filesystem::path& boxPath);

// The file a repair of `boxPath` writes the bytes it cuts to before they are whole.
std::filesystem::path sideFileInProgressPath(const std::filesystem::path& boxPath);

// Gives the whole, synced file `written` the side file name of a repair of `boxPath` now,
// durably, never replacing a file; returns that name.
std::filesystem::path publishSideFile(const std::filesystem::path& written,
                                      const std::filesystem::path& boxPath);

}  // namespace zorv
