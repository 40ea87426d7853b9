#pragma once
// What the user reads after the store repaired damaged boxes while the program started: one
// message per box, naming the box and the file that keeps what was cut from it.

#include <zorv/repair_report.h>

#include <QStringList>
#include <vector>

namespace zephron {

// One message per report, in order; none when nothing was repaired.
QStringList repairNotices(const std::vector<zorv::RepairReport>& reports);

}  // namespace zephron
