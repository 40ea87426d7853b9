#pragma once
// The journal that makes a restore or an import one step for the data folder, whatever moment a
// crash comes at. The new box files are staged under "backups" and synced, each and their folder;
// then the journal, naming the staging folder and every box whose file the step puts in place or
// removes, is written beside it, synced, and renamed to its name: that rename is the commit. Only
// then are the box files renamed over and removed, and the journal goes last, after them.
//
// Killed before the commit, the step leaves the old boxes and an unfinished staging folder, which
// counts for nothing (a ".tmp-" name, removed as the next snapshot removes such leftovers). Killed
// after it, the step leaves the journal, and the next opening of the folder carries it out to its
// end before any box is read (finishInterruptedReplacement() in zorv/snapshots.h): each of its
// steps may be done again, so a crash while it does so is finished by the opening after.
// zorv/FORMAT.md describes the file.

#include <filesystem>
#include <string>
#include <vector>

namespace zorv {

struct ReplacementJournal {
    // The staging folder under "backups", by name: "{name}.zorv" in it is the box file that a
    // put brings.
    std::string staging;
    std::vector<std::string> puts;      // boxes whose staged file takes the place of theirs
    std::vector<std::string> removals;  // boxes whose box and compaction files go
};

// Writes `journal` for the folder `dataDir` under its name, durably: the commit. The staged files
// and the staging folder must have been synced before.
void commitJournal(const std::filesystem::path& dataDir, const ReplacementJournal& journal);

// Whether a journal of `dataDir` may stand under its name: false only when it surely does not.
// A commit that failed after its rename stands all the same, and its staging folder must stay.
bool journalMayStand(const std::filesystem::path& dataDir);

// Carries out the committed `journal` of `dataDir`, then removes it and its staging folder. Done
// again after a crash part-way, it goes on from where that crash stopped. Needs the locks of the
// journal's boxes.
void carryOutJournal(const std::filesystem::path& dataDir, const ReplacementJournal& journal);

}  // namespace zorv
