#include "backup/snapshot_writer.h"

#include <algorithm>
#include <unordered_set>

#include "backend/vm/box_file.h"
#include "backend/vm/compaction.h"
#include "backup/folder_lock.h"
#include "io/buffered_file_writer.h"
#include "io/frame_walk.h"
#include "platform/file.h"
#include "zorv/box_name.h"
#include "zorv/format.h"
#include "zorv/write_failure.h"

namespace zorv {

namespace {

// The names of folders under "backups" that are not (yet, or any more) snapshots: one being
// written, one being deleted, files being staged for a restore.
constexpr const char* kPartialPrefix = ".tmp-";

std::filesystem::path snapshotsFolder(const std::filesystem::path& dataDir) {
    return dataDir / kSnapshotsFolderName;
}

// Copies the valid frames of the box file `source` to `target`, synced, as `copy` says. Returns
// where the damage of a damaged file begins, which is not copied.
std::optional<std::uint64_t> copyBoxFile(const std::filesystem::path& source,
                                         const std::filesystem::path& target, BoxFileCopy copy) {
    platform::File file = openRegularFile(platform::File::openRead, source);
    std::uint64_t end = 0;
    if (copy == BoxFileCopy::LiveFrames) {
        end = walkValidFrames(file, [](std::uint64_t, auto) {});
        writeCompactedFile(file, end, target);
    } else {
        platform::File copied = platform::File::openWrite(target);
        BufferedFileWriter writer(copied);
        end = walkValidFrames(file, [&writer](std::uint64_t, std::span<const std::uint8_t> frame) {
            writer.write(frame);
        });
        writer.flush();
        copied.sync();
        copied.close();
        if (end != file.length()) {
            // Named after the box file, also when the compaction file stands in for it.
            setAsideDamage(file, end,
                           source.parent_path() / source.stem().concat(format::kBoxFileExtension));
        }
    }
    return end == file.length() ? std::nullopt : std::optional(end);
}

// What makes a file of a snapshot no box file a restore can take, said as the user may read it.
class NotRestorable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The box file of a snapshot at `path`, as a restore takes it: a regular file of whole frames
// whose keys read. Throws NotRestorable, or what reading it throws.
SnapshotBox readSnapshotBox(const std::filesystem::path& path) {
    const std::string file = platform::utf8Text(path.filename());
    if (platform::utf8Text(path.extension()) != format::kBoxFileExtension ||
        !isStoredBoxName(platform::utf8Text(path.stem()))) {
        // Neither listed as a box nor restored as none: a restore would remove the box it seems
        // to hold.
        throw NotRestorable(file + " is no box file the store writes (their names are lower-case)");
    }
    platform::File opened;
    try {
        opened = platform::File::openRead(path);
    } catch (const platform::NotRegularFileError& refused) {
        throw NotRestorable(file + " is " + refused.kind() + ", not a box file");
    }
    std::unordered_set<Key, KeyHash> keys;
    const std::uint64_t end =
        walkValidFrames(opened, [&keys](std::uint64_t, std::span<const std::uint8_t> frame) {
            FrameKey key = keyOfFrame(frame);
            if (key.deletion) {
                keys.erase(key.key);
            } else {
                keys.insert(std::move(key.key));
            }
        });
    if (end != opened.length()) {
        throw NotRestorable(file + " is damaged from byte " + std::to_string(end) + " on");
    }
    return SnapshotBox{platform::utf8Text(path.stem()), path, keys.size(), std::nullopt};
}

// Whether the snapshot's entry `path` is taken for a box file: its extension is the box files'
// in any case, which on a file system that ignores case names a box file.
bool looksLikeBoxFile(const std::filesystem::path& path) {
    std::string extension = platform::utf8Text(path.extension());
    std::ranges::transform(extension, extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension == format::kBoxFileExtension;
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

// Runs `work` on one box; a failed file operation, or a key that does not decode, comes out as
// ZorvError after `context`, which names the box: the error of a file names no box of its own.
template <class Work>
void namingTheBox(const std::string& context, Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const std::system_error& failure) {
        throw ZorvError(context + ": " + failure.code().message(),
                        ZorvErrorKind::FileSystemFailure);
    } catch (const ZorvError& failure) {
        throw ZorvError(context + ": " + failure.message(), failure.kind());
    } catch (const RangeError& failure) {
        throw ZorvError(context + ": " + failure.what(), ZorvErrorKind::DamagedFile);
    } catch (const FormatError& failure) {
        throw ZorvError(context + ": " + failure.what(), ZorvErrorKind::DamagedFile);
    }
}

// Gives the written folder `partial` its snapshot's name, the first free one from `time` on.
Snapshot publishSnapshot(const std::filesystem::path& partial, SnapshotTime time) {
    platform::syncFolder(partial);
    for (;; ++time.sequence) {
        const std::filesystem::path complete =
            partial.parent_path() / platform::pathFromUtf8(snapshotName(time));
        try {
            platform::renameDurablyWithoutReplacing(partial, complete);
            return readSnapshotFolder(complete, time);
        } catch (const std::system_error& taken) {
            if (taken.code() != std::errc::file_exists) throw;
        }
    }
}

}  // namespace

Snapshot readSnapshotFolder(const std::filesystem::path& folder, const SnapshotTime& time) {
    Snapshot snapshot{platform::utf8Text(folder.filename()), folder, time, {}, {}};
    std::vector<std::string> problems;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!looksLikeBoxFile(entry.path())) continue;
            try {
                snapshot.boxes.push_back(readSnapshotBox(entry.path()));
            } catch (const NotRestorable& problem) {
                problems.emplace_back(problem.what());
            } catch (const std::exception&) {
                problems.push_back(platform::utf8Text(entry.path().filename()) + ": " +
                                   failureReason(std::current_exception()));
            }
        }
    } catch (const std::system_error& failure) {
        problems.push_back("the folder cannot be read: " + failure.code().message());
    }
    std::ranges::sort(snapshot.boxes, {}, &SnapshotBox::name);
    std::ranges::sort(problems);
    for (const std::string& problem : problems) {
        snapshot.damage += (snapshot.damage.empty() ? "" : "; ") + problem;
    }
    return snapshot;
}

Snapshot writeSnapshotFolder(const std::filesystem::path& dataDir,
                             std::chrono::system_clock::time_point now, const OpenBoxFiles& open,
                             BoxFileCopy copy) {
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
        std::map<std::string, std::uint64_t> damagedFrom;
        for (const std::string& name : names) {
            const std::filesystem::path target =
                partial / platform::pathFromUtf8(name + format::kBoxFileExtension);
            namingTheBox(doing + ", the box \"" + name + "\"", [&] {
                if (const auto it = open.find(name); it != open.end() && it->second->isOpen()) {
                    it->second->writeSnapshot(target);
                } else if (const auto source = currentBoxFile(dataDir, name); !source.empty()) {
                    if (const auto from = copyBoxFile(source, target, copy)) {
                        damagedFrom[name] = *from;
                    }
                }
            });
        }
        Snapshot snapshot =
            reportingFileFailures(doing, [&] { return publishSnapshot(partial, time); });
        for (SnapshotBox& box : snapshot.boxes) {
            if (const auto it = damagedFrom.find(box.name); it != damagedFrom.end()) {
                box.damagedFrom = it->second;
            }
        }
        return snapshot;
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
    for (const std::string& name : snapshotsBeyondRetention(names, justWritten.time)) {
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
            snapshots.push_back(readSnapshotFolder(entry.path(), *time));
    }
    std::ranges::sort(snapshots, {}, &Snapshot::time);
    return snapshots;
}

}  // namespace zorv
