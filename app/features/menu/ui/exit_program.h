#pragma once
// The menu's way out of the program. Boxes are neither closed nor compacted on the way: their
// files only need every write queued so far, so the process waits for those to reach the
// operating system and then ends at once.

#include <QString>

namespace zephron {

// Whether the menu's "Exit" ends the program on a system whose kernel is `kernelType` (as
// QSysInfo::kernelType() names it): on Windows ("winnt") and on Linux ("linux"), and nowhere else.
bool exitEndsProgramOn(const QString& kernelType);

// Waits for the store's queued writes, then ends the process with status 0.
[[noreturn]] void exitProgram();

}  // namespace zephron
