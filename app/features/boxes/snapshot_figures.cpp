/*
 * Counts tags, tasks and quotes in two ways: from a snapshot, where only the tasks need a file to
 * be read, and from the open boxes, by walking the tags. Both fill the same struct, so the results
 * can be compared.
 */
#include "features/boxes/snapshot_figures.h"

#include <zorv/box.h>
#include <zorv/box_file_reader.h>
#include <zorv/type_registry.h>

#include <algorithm>

#include "features/boxes/record_adapters.h"

namespace zephron {
namespace {

// The pointer leads into `snapshot` and is good only while that lives unchanged.
const zorv::SnapshotBox* heldBox(const zorv::Snapshot& snapshot, const char* name) {
    const auto box =
        std::find_if(snapshot.boxes.begin(), snapshot.boxes.end(),
                     [name](const zorv::SnapshotBox& held) { return held.name == name; });
    return box == snapshot.boxes.end() ? nullptr : &*box;
}

}  // namespace

std::uint64_t snapshotEntries(const zorv::Snapshot& snapshot, const char* name) {
    const zorv::SnapshotBox* box = heldBox(snapshot, name);
    return box ? box->entries : 0;
}

SnapshotFigures countSnapshotFigures(const zorv::Snapshot& snapshot) {
    SnapshotFigures figures{.tags = snapshotEntries(snapshot, "tags"),
                            .quotes = snapshotEntries(snapshot, "quotes")};
    const zorv::SnapshotBox* tags = heldBox(snapshot, "tags");
    // Without a tags box no file is read and the tasks stay 0.
    if (!tags) return figures;
    zorv::BoxFileReader(tags->file, recordReadingRegistry())
        .scanEntries([&figures](zorv::BoxFileFrame&& frame) {
            // An entry whose value is not a TagModel adds nothing.
            if (const auto tag = frame.value.as<TagModel>()) figures.tasks += tag->tasks.size();
        });
    return figures;
}

SnapshotFigures currentFigures(const zorv::Box<TagModel>& tags,
                               const zorv::Box<QuotesModel>& quotes) {
    SnapshotFigures figures{.tags = tags.length(), .quotes = quotes.length()};
    for (const auto& tag : tags.values()) figures.tasks += tag->tasks.size();
    return figures;
}

}  // namespace zephron
