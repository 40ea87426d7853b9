#pragma once
// The first half of a compaction: the box file's current state copied into a new file, one frame
// per key. The box file is not touched; putting the copy in its place is BoxFile::compact()'s.
//
// The copy is made from the file itself: the live frame of every key is found in the file as it
// is when the compaction's turn comes, so the copy is exactly the old file's current state
// whatever writes are still queued behind it, and nothing per key is kept in memory between
// compactions.

#include <cstdint>
#include <filesystem>

#include "platform/file.h"

namespace zorv {

// Writes to `target` (created, or emptied when it exists) the live frame of every key among the
// frames of `source` before `end`, in file order, and syncs it, so that it is whole on the
// device before it may replace the box file. The frames before `end` were written by this box
// or checked when it loaded, so only their lengths and keys are read. On failure `target` is
// removed and the error propagates; a file shorter than `end` fails with ZorvError of kind
// DamagedFile.
void writeCompactedFile(platform::File& source, std::uint64_t end,
                        const std::filesystem::path& target);

}  // namespace zorv
