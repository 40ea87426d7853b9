#pragma once
// The file work of snapshots, on whichever thread calls it: the functions of zorv/snapshots.h
// call it on theirs, the store on its I/O worker. Nothing here takes a box's lock; the callers do.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "zorv/snapshots.h"
#include "zorv/zorv_error.h"

namespace zorv {

class BoxFile;

// A store's open boxes by name: a snapshot reads each through the box's own file handle, as far
// as the box has written, instead of reading the file from the folder.
using OpenBoxFiles = std::map<std::string, std::shared_ptr<BoxFile>>;

// How a snapshot copies the file of a box that is not open.
enum class BoxFileCopy {
    // The live frame of each key among the valid frames, as a compaction copies them.
    LiveFrames,
    // Every valid frame, byte for byte, none of them decoded, and the bytes from a damage on kept
    // in a side file beside the box file, as opening the box keeps them: for what a restore or
    // an import replaces, which may hold frames no box can read (the program refused it, and
    // advised the restore), and must be set aside whatever it holds.
    ValidFramesAsTheyAre,
};

// Writes a snapshot of every box of `dataDir` (see zorv/snapshots.h) and returns it; applies no
// retention. On failure nothing is left under a snapshot's name.
Snapshot writeSnapshotFolder(const std::filesystem::path& dataDir,
                             std::chrono::system_clock::time_point now, const OpenBoxFiles& open,
                             BoxFileCopy copy = BoxFileCopy::LiveFrames);

// Deletes the snapshots beyond retention, and what killed or failed snapshots left; never the
// snapshot `justWritten`, which a clock set back might otherwise make the oldest.
void applyRetention(const std::filesystem::path& dataDir, const Snapshot& justWritten);

// The complete snapshots of `dataDir`, oldest first, each as readSnapshotFolder() reads it.
std::vector<Snapshot> readSnapshots(const std::filesystem::path& dataDir);

// The snapshot in `folder`, taken at `time`, as a restore takes it: its box files that read whole
// (regular files of whole frames whose keys read), and what is wrong with each of the others.
// Never waits on a file (a FIFO); a file that cannot be read makes the
// snapshot damaged rather than failing the call.
Snapshot readSnapshotFolder(const std::filesystem::path& folder, const SnapshotTime& time);

// Runs `work`, turning a failed file operation (std::system_error, std::filesystem_error) into
// ZorvError of kind FileSystemFailure: `doing`, then the system's wording of the error. The file
// the operation named is left out: it may be a staging file under "backups" that the user never
// sees, so `doing` names what the user knows (the snapshot, the data folder).
template <class Work>
auto reportingFileFailures(const std::string& doing, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::system_error& failure) {
        throw ZorvError(doing + ": " + failure.code().message(), ZorvErrorKind::FileSystemFailure);
    }
}

}  // namespace zorv
