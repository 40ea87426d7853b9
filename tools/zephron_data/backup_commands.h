#pragma once
// The commands of zephron-data over a whole data folder: snapshots, restoring one, and the
// export document. Each prints its result to `out` (JSON only), says everything else on `err`, and
// returns the exit status: 0 on success, 1 on any failure. Those that write (backup, restore,
// import) hold every box's lock while they work, so they refuse while a running Zephron has the
// folder open, and replace each box file whole or not at all.

#include <filesystem>
#include <ostream>
#include <string>

namespace zephron::data {

// Writes a snapshot of every box into "backups/{yyyy-MM-dd-HHmmss}" and keeps the snapshots the
// retention rule keeps. Prints {"snapshot": name, "boxes": {box: entries, …}}, with
// "damaged": {box: byte, …} for the boxes whose files are damaged from that byte on, of which the
// snapshot holds the frames before it (said on `err` too).
int backupFolder(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// Prints one line per complete snapshot, oldest first:
// {"snapshot": name, "time": "yyyy-MM-ddTHH:mm:ss", "boxes": {box: entries, …}, "damaged": false},
// or for a snapshot that a restore refuses, with the box files that read whole,
// {…, "damaged": true, "reason": what is wrong with each of the others}.
int listBackups(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// Restores the snapshot `name` after a snapshot of the folder as it is. Prints
// {"restored": name, "snapshotBefore": the snapshot taken first}.
int restoreBackup(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err);

// Prints the export document of every box (export_document.h). Reads only.
int exportFolder(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// Replaces the folder's boxes with those of the export document in `file`, after a snapshot of
// the folder as it is; a document that does not read, or a value that cannot be written, changes
// nothing. `file` must be a regular file of at most 256 MiB: anything else is refused at once,
// never waited on nor read without end. Prints {"imported": {box: entries, …}, "snapshotBefore":
// name}.
int importFolder(const std::filesystem::path& file, const std::filesystem::path& dir,
                 std::ostream& out, std::ostream& err);

}  // namespace zephron::data
