#pragma once
// What a snapshot of the data folder holds, in the user's terms: its tags, their tasks and the
// quotes. The tags and quotes are the entries the store counted while listing the snapshot; the
// tasks live inside the tags' records, so counting them means reading the snapshot's tags file,
// which takes a while for a large one: countSnapshotFigures() is for a thread other than the UI
// thread, and reads nothing but the snapshot's files.

#include <zorv/snapshots.h>

#include <cstdint>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"

namespace zorv {
template <class E>
class Box;
}  // namespace zorv

namespace zephron {

struct SnapshotFigures {
    std::uint64_t tags = 0;
    std::uint64_t tasks = 0;
    std::uint64_t quotes = 0;

    friend bool operator==(const SnapshotFigures&, const SnapshotFigures&) = default;
};

// The entries of the box `name` in `snapshot`, 0 when it holds no such box.
std::uint64_t snapshotEntries(const zorv::Snapshot& snapshot, const char* name);

// Reads the snapshot's tags file to count their tasks; for a snapshot that is not damaged (a
// damaged one's files may be anything). Throws what reading the file throws (zorv::ZorvError,
// std::system_error) when it cannot be read or decoded.
SnapshotFigures countSnapshotFigures(const zorv::Snapshot& snapshot);

// The same figures for the boxes as they are open now (UI thread).
SnapshotFigures currentFigures(const zorv::Box<TagModel>& tags,
                               const zorv::Box<QuotesModel>& quotes);

}  // namespace zephron
