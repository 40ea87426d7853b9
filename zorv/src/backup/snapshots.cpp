// The snapshot functions for a folder whose boxes are closed: each holds the boxes' locks while
// it reads or replaces their files.

#include "zorv/snapshots.h"

#include "backend/vm/backend_manager.h"
#include "backend/vm/box_file.h"
#include "backend/vm/compaction.h"
#include "backup/folder_lock.h"
#include "backup/replacement_journal.h"
#include "backup/snapshot_writer.h"
#include "io/frame_walk.h"
#include "platform/file.h"
#include "zorv/box_name.h"
#include "zorv/format.h"

namespace zorv {

namespace {

// Copies a snapshot's box file, which must be whole: a damaged one is refused rather than
// restored in part.
void copyWholeBoxFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    platform::File file = openRegularFile(platform::File::openRead, source);
    const std::uint64_t end = walkValidFrames(file, [](std::uint64_t, auto) {});
    if (end != file.length()) {
        throw ZorvError("The snapshot's file " + platform::utf8Text(source) +
                            " is damaged from byte " + std::to_string(end) + " on.",
                        ZorvErrorKind::DamagedFile);
    }
    writeCompactedFile(file, end, target);
}

}  // namespace

Snapshot writeSnapshot(const std::filesystem::path& dataDir,
                       std::chrono::system_clock::time_point now) {
    finishInterruptedReplacement(dataDir);
    return reportingFileFailures("Could not write a snapshot of " + platform::utf8Text(dataDir),
                                 [&] {
                                     const FolderLock lock(dataDir, boxNamesIn(dataDir));
                                     Snapshot snapshot = writeSnapshotFolder(dataDir, now, {});
                                     applyRetention(dataDir, snapshot);
                                     return snapshot;
                                 });
}

std::vector<Snapshot> listSnapshots(const std::filesystem::path& dataDir) {
    return reportingFileFailures("Could not read the snapshots of " + platform::utf8Text(dataDir),
                                 [&] { return readSnapshots(dataDir); });
}

Snapshot restoreSnapshot(const std::filesystem::path& dataDir, std::string_view name,
                         std::chrono::system_clock::time_point now) {
    const std::filesystem::path folder =
        dataDir / kSnapshotsFolderName / platform::pathFromUtf8(name);
    const std::optional<SnapshotTime> time = parseSnapshotName(name);
    if (!time || !std::filesystem::is_directory(folder)) {
        throw ZorvError("There is no snapshot \"" + std::string(name) + "\" in " +
                            platform::utf8Text(dataDir / kSnapshotsFolderName) + ".",
                        ZorvErrorKind::NoSuchSnapshot);
    }
    // What the listing says of it: a restore takes all of it or nothing.
    const Snapshot snapshot = readSnapshotFolder(folder, *time);
    if (snapshot.isDamaged()) {
        throw ZorvError(
            "The snapshot " + snapshot.name + " cannot be restored: " + snapshot.damage + ".",
            ZorvErrorKind::DamagedFile);
    }
    return replaceBoxes(dataDir, now, [&snapshot](const std::filesystem::path& staging) {
        for (const SnapshotBox& box : snapshot.boxes) {
            copyWholeBoxFile(box.file, staging / box.file.filename());
        }
    });
}

Snapshot replaceBoxes(const std::filesystem::path& dataDir,
                      std::chrono::system_clock::time_point now,
                      const BoxFilesWriter& writeBoxFiles) {
    finishInterruptedReplacement(dataDir);
    return reportingFileFailures(
        "Could not replace the boxes of " + platform::utf8Text(dataDir), [&] {
            std::filesystem::create_directories(dataDir);
            FolderLock lock(dataDir, boxNamesIn(dataDir));
            ReplacementJournal journal{
                ".tmp-replace-" + snapshotName(localSnapshotTime(now)), {}, {}};
            const std::filesystem::path staging =
                dataDir / kSnapshotsFolderName / platform::pathFromUtf8(journal.staging);
            std::filesystem::remove_all(staging);
            std::filesystem::create_directories(staging);
            try {
                writeBoxFiles(staging);
                platform::syncFolder(staging);
                const std::set<std::string> replacements =
                    boxesIn(staging, {format::kBoxFileExtension});
                lock.add(replacements);
                // Boxes whose files appeared meanwhile are replaced too, or refused while held.
                lock.add(boxNamesIn(dataDir));
                Snapshot before =
                    writeSnapshotFolder(dataDir, now, {}, BoxFileCopy::ValidFramesAsTheyAre);
                journal.puts.assign(replacements.begin(), replacements.end());
                for (const std::string& name : boxesIn(dataDir)) {
                    if (!replacements.contains(name)) journal.removals.push_back(name);
                }
                commitJournal(dataDir, journal);
                // From here on the step is done, now or by the next opening of the folder.
                carryOutJournal(dataDir, journal);
                applyRetention(dataDir, before);
                return before;
            } catch (...) {
                // Before the commit the staged files count for nothing; after it (its rename
                // done, even when what followed failed) the next opening carries them out.
                std::error_code ignored;
                if (!journalMayStand(dataDir)) std::filesystem::remove_all(staging, ignored);
                throw;
            }
        });
}

}  // namespace zorv
