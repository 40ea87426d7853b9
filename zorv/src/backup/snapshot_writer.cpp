#include "backup/snapshot_writer.h"

#include <algorithm>
#include <unordered_set>

#include "backend/vm/box_file.h"
#include "backend/vm/compaction.h"
#include "backup/folder_lock.h"
#include "io/frame_walk.h"
#include "platform/file.h"
#include "zorv/format.h"

namespace zorv {

namespace {

// The names of folders under "backups" that are not (yet, or any more) snapshots: one being
// written, one being deleted, files being staged for a restore.
constexpr const char* kPartialPrefix = ".tmp-";

std::filesystem::path snapshotsFolder(const std::filesystem::path& dataDir) {
    return dataDir / kSnapshotsFolderName;
}

// Copies the live frame of every key among the valid frames of the box file `source` to `target`,
// synced.
void copyLiveFrames(const std::filesystem::path& source, const std::filesystem::path& target) {
    platform::File file = openRegularFile(platform::File::openRead, source);
    const std::uint64_t end = walkValidFrames(file, [](std::uint64_t, auto) {});
    writeCompactedFile(file, end, target);
}

// The keys the box file at `path` holds.
std::uint64_t countEntries(const std::filesystem::path& path) {
    platform::File file = openRegularFile(platform::File::openRead, path);
    std::unordered_set<Key, KeyHash> keys;
    walkValidFrames(file, [&keys](std::uint64_t, std::span<const std::uint8_t> frame) {
        FrameKey key = keyOfFrame(frame);
        if (key.deletion) {
            keys.erase(key.key);
        } else {
            keys.insert(std::move(key.key));
        }
    });
    return keys.size();
}

Snapshot describeSnapshot(const std::filesystem::path& folder, const SnapshotTime& time) {
    Snapshot snapshot{platform::utf8Text(folder.filename()), folder, time, {}};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (platform::utf8Text(entry.path().extension()) != format::kBoxFileExtension) continue;
        snapshot.boxes.push_back(SnapshotBox{platform::utf8Text(entry.path().stem()), entry.path(),
                                             countEntries(entry.path())});
    }
    std::ranges::sort(snapshot.boxes, {}, &SnapshotBox::name);
    return snapshot;
}

// Removes a snapshot so that no part of it stays under its name: renamed away first.
void discardSnapshot(const std::filesystem::path& folder) {
    const std::filesystem::path away =
        folder.parent_path() / platform::pathFromUtf8(std::string(kPartialPrefix) + "deleting-" +
                                                      platform::utf8Text(folder.filename()));
    std::filesystem::remove_all(away);
    std::filesystem::rename(folder, away);
    std::filesystem::remove_all(away);
}

// Gives the written folder `partial` its snapshot's name, the first free one from `time` on.
Snapshot publishSnapshot(const std::filesystem::path& partial, SnapshotTime time) {
    platform::syncFolder(partial);
    for (;; ++time.sequence) {
        const std::filesystem::path complete =
            partial.parent_path() / platform::pathFromUtf8(snapshotName(time));
        try {
            platform::renameDurablyWithoutReplacing(partial, complete);
            return describeSnapshot(complete, time);
        } catch (const std::system_error& taken) {
            if (taken.code() != std::errc::file_exists) throw;
        }
    }
}

}  // namespace

Snapshot writeSnapshotFolder(const std::filesystem::path& dataDir,
                             std::chrono::system_clock::time_point now, const OpenBoxFiles& open) {
    const std::filesystem::path backups = snapshotsFolder(dataDir);
    std::set<std::string> names = boxNamesIn(dataDir);
    for (const auto& [name, file] : open) names.insert(name);

    SnapshotTime time = localSnapshotTime(now);
    const std::string doing =
        "Could not write the snapshot " + snapshotName(time) + " of " + platform::utf8Text(dataDir);
    const std::filesystem::path partial =
        backups / platform::pathFromUtf8(kPartialPrefix + snapshotName(time));
    try {
        reportingFileFailures(doing, [&] {
            std::filesystem::create_directories(backups);
            std::filesystem::remove_all(partial);
            std::filesystem::create_directory(partial);
        });
        for (const std::string& name : names) {
            const std::filesystem::path target =
                partial / platform::pathFromUtf8(name + format::kBoxFileExtension);
            reportingFileFailures(doing + ", the box \"" + name + "\"", [&] {
                if (const auto it = open.find(name); it != open.end() && it->second->isOpen()) {
                    it->second->writeSnapshot(target);
                } else if (const auto source = currentBoxFile(dataDir, name); !source.empty()) {
                    copyLiveFrames(source, target);
                }
            });
        }
        return reportingFileFailures(doing, [&] { return publishSnapshot(partial, time); });
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(partial, ignored);
        throw;
    }
}

void applyRetention(const std::filesystem::path& dataDir, const Snapshot& justWritten) {
    const std::filesystem::path backups = snapshotsFolder(dataDir);
    std::vector<std::string> names;
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(backups)) {
        const std::string name = platform::utf8Text(entry.path().filename());
        if (name.starts_with(kPartialPrefix)) {
            leftovers.push_back(entry.path());
        } else if (entry.is_directory() && parseSnapshotName(name)) {
            names.push_back(name);
        }
    }
    for (const std::string& name : snapshotsBeyondRetention(names)) {
        if (name == justWritten.name) continue;
        discardSnapshot(backups / platform::pathFromUtf8(name));
    }
    for (const auto& leftover : leftovers) std::filesystem::remove_all(leftover);
}

std::vector<Snapshot> readSnapshots(const std::filesystem::path& dataDir) {
    const std::filesystem::path backups = snapshotsFolder(dataDir);
    std::vector<Snapshot> snapshots;
    if (!std::filesystem::is_directory(backups)) return snapshots;
    for (const auto& entry : std::filesystem::directory_iterator(backups)) {
        const auto time = parseSnapshotName(platform::utf8Text(entry.path().filename()));
        if (time && entry.is_directory())
            snapshots.push_back(describeSnapshot(entry.path(), *time));
    }
    std::ranges::sort(snapshots, {}, &Snapshot::time);
    return snapshots;
}

}  // namespace zorv
