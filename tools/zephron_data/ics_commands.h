#pragma once
// zephron-data export-ics and import-ics: the tags and tasks of a data folder as iCalendar files,
// one per tag, in the mapping sync uses (features/sync/ical_tasks.h), for other programs and
// from them.

#include <filesystem>
#include <ostream>
#include <vector>

namespace zephron::data {

// Writes one `.ics` file per tag into `out` (made when missing): its VTODOs, the tag's name as
// X-WR-CALNAME, the file named after the tag (characters no file name may hold replaced by "_",
// " (2)" and on after a name taken). Prints one JSON line per file: "tag", "file", "tasks".
// Refused, status 1, while Zephron holds the folder.
int exportIcs(const std::filesystem::path& dir, const std::filesystem::path& out,
              std::ostream& printed, std::ostream& err);

// Reads the VTODOs of each file into the folder: into the tag named by the file's X-WR-CALNAME,
// else by the file's name without ".ics", made when there is none; a task whose identifier (UID)
// the folder holds already is changed in place, never added twice. Prints one JSON line per file:
// "file", "tag", "tasks". The changes come from elsewhere: never on the program's undo history.
// A file that is no regular file, is larger than 256 MiB or is no iCalendar text fails the
// command, naming it, after the files before it were read. Refused, status 1, while Zephron holds
// the folder.
int importIcs(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dir,
              std::ostream& printed, std::ostream& err);

}  // namespace zephron::data
