#pragma once
// The records of a data folder opened as the program opens them, for the commands that change
// them (sync, import-ics): the store on the folder with Qt's event loop as its owner thread, the
// record adapters, the boxes of tags and of deletion traces.

#include <filesystem>
#include <ostream>

namespace zephron::data {

// Opens them; says why not on `err` (a folder Zephron holds is in use).
bool openRecordBoxes(const std::filesystem::path& dir, std::ostream& err);

// Writes what is pending and closes every box.
void closeRecordBoxes();

}  // namespace zephron::data
