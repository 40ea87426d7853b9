#pragma once
// Snapshots of a data folder's boxes, for backups.
//
// A snapshot is a folder "backups/{yyyy-MM-dd-HHmmss}" inside the data folder, named after the
// local time it was taken (with "-2", "-3", … after the name when a snapshot of that second
// exists), holding every box of the folder as a compacted box file "{name}.zorv": one frame per
// key, in the box file format, which the store and zephron-data read like any box file. It is
// written to "backups/.tmp-{name}", each file and the folder synced, and only then renamed to its
// name, so a folder under a snapshot's name is always complete: a killed or failed snapshot leaves
// at most a ".tmp-" folder, which the next snapshot removes. Snapshots are deleted by renaming
// them to a ".tmp-" name first, so a killed deletion leaves no part of one under its name.
//
// Retention, by date: once a snapshot is complete, the snapshots kept are every snapshot dated
// within the 7 days that end on its date (or later: a clock set back), and the newest of each of
// the 4 weeks (Monday to Sunday) that end with its week; the others are deleted, never the one
// just written, which for a restore or an import is the snapshot of what was there. So a snapshot
// goes only once time has passed it by, never because another was taken: a restore never deletes
// the snapshots taken earlier that day, the only copy, maybe, of what it replaces. Nothing is
// deleted before a newer snapshot is complete.
//
// The functions here do their file work on the calling thread, for a folder whose boxes no box of
// this process has open (a tool's, or a program's with its boxes closed). The store's
// ZorvImpl::writeSnapshot(), listSnapshots() and restoreSnapshot() do the same on its I/O worker,
// for its own folder and open boxes. Failures are ZorvError: of kind BoxInUse when a program holds
// a box, NoSuchSnapshot for an unknown name, DamagedFile for a snapshot whose file is not whole,
// FileSystemFailure with the system's wording for a file operation that fails (a full disk, a
// read-only folder); then nothing under a snapshot's name and no box file has been half-written.

#include <chrono>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// The folder inside the data folder that holds the snapshots.
inline constexpr const char* kSnapshotsFolderName = "backups";

// A snapshot's local time, as its name spells it, and its place among snapshots of that second.
struct SnapshotTime {
    int year = 0;
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
    unsigned sequence = 1;  // 2 for a name ending in "-2", …

    friend auto operator<=>(const SnapshotTime&, const SnapshotTime&) = default;
};

struct SnapshotBox {
    std::string name;            // the box's name
    std::filesystem::path file;  // its box file in the snapshot
    std::uint64_t entries = 0;   // the keys it holds
    // In a snapshot just written, of a box whose file in the data folder is damaged from this
    // byte on: the snapshot holds the valid frames before it only. None in a listing.
    std::optional<std::uint64_t> damagedFrom;
};

struct Snapshot {
    std::string name;  // the folder's name, e.g. "2026-12-15-093000"
    std::filesystem::path folder;
    SnapshotTime time;
    std::vector<SnapshotBox> boxes;  // by name: the box files that read whole
    // Why a restore refuses the snapshot: each of its files that is no whole box file, named,
    // with what is wrong with it; empty when there is none.
    std::string damage;

    bool isDamaged() const { return !damage.empty(); }
};

// The time a snapshot's name spells, or none when the name is no snapshot's.
std::optional<SnapshotTime> parseSnapshotName(std::string_view name);
// The name of a snapshot taken at `time`.
std::string snapshotName(const SnapshotTime& time);
// The local time of `instant`, to the second, as a snapshot's time.
SnapshotTime localSnapshotTime(std::chrono::system_clock::time_point instant);

// Which of the snapshots named `names` the retention rule deletes (see above) when a snapshot
// dated `today` has just been written, newest first. Names that are no snapshot's are left alone.
std::vector<std::string> snapshotsBeyondRetention(const std::vector<std::string>& names,
                                                  const SnapshotTime& today);

// Writes a snapshot of every box of `dataDir` (every "{name}.zorv", or the compaction file of a
// box whose compaction was interrupted) and then applies the retention rule. Holds every box's
// lock meanwhile, so it refuses (BoxInUse) while a program has a box of the folder open.
Snapshot writeSnapshot(const std::filesystem::path& dataDir,
                       std::chrono::system_clock::time_point now);

// The complete snapshots of `dataDir`, oldest first; none when it has no "backups" folder. A
// snapshot with a file that is no whole box file (not a regular file, cut short, a key no box
// file has) is listed with its damage and the box files that read whole; it fails no listing.
std::vector<Snapshot> listSnapshots(const std::filesystem::path& dataDir);

// Puts the box files of the snapshot `name` in place of the folder's, all or none: a damaged
// snapshot is refused (DamagedFile, with its damage) before anything changes. First takes a
// snapshot of the folder as it is (returned, so that the restore can itself be undone): each box
// file's valid frames byte for byte, none decoded, so that a file the program refuses to open
// (a frame that checks but does not decode) is set aside all the same. Then replaces the boxes
// in one step: the snapshot's box files and the boxes it does not hold, whose files are removed.
// Holds every box's lock throughout: refuses while a program has one open. Killed at any moment,
// it leaves the old boxes or, once finishInterruptedReplacement() has run at the next opening,
// the restored ones.
Snapshot restoreSnapshot(const std::filesystem::path& dataDir, std::string_view name,
                         std::chrono::system_clock::time_point now);

// Finishes a restore or an import of `dataDir` that a crash interrupted after its commit (a
// journal under "backups" names what it puts in place and removes), so that the folder holds the
// new boxes, not some of each; does nothing when there is no such journal, which is the common
// case and costs one look. A restore or import killed before its commit changed no box. Every
// opener of a folder calls it before it reads a box file: the store before it opens a box or
// writes a snapshot, the functions here, and zephron-data before each command. Takes the locks
// of the journal's boxes: BoxInUse while a program holds one (a restore under way in it);
// DamagedFile when the journal cannot be read; FileSystemFailure when a step fails.
void finishInterruptedReplacement(const std::filesystem::path& dataDir);

// Writes box files "{name}.zorv", each synced, into the folder it is given (see writeBoxFile()).
using BoxFilesWriter = std::function<void(const std::filesystem::path& folder)>;

// Replaces the folder's boxes with the box files `writeBoxFiles` makes, in one step, as
// restoreSnapshot() does with a snapshot's: every file is written before any box is touched, so a
// failure of the writer (its exception propagates) changes no box. Returns the snapshot taken
// first.
Snapshot replaceBoxes(const std::filesystem::path& dataDir,
                      std::chrono::system_clock::time_point now,
                      const BoxFilesWriter& writeBoxFiles);

}  // namespace zorv
