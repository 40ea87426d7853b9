#pragma once
// The boxes' access to the store's bookkeeping, kept out of the public header: what only the
// store's own code may change.

#include <utility>

#include "zorv/repair_report.h"
#include "zorv/zorv.h"

namespace zorv {

class ZorvImplInternal {
  public:
    // Notes a repair that opening a box made; takeRepairReports() hands it on.
    static void addRepairReport(ZorvImpl& zorv, RepairReport report) {
        zorv.repairReports_.push_back(std::move(report));
    }
};

}  // namespace zorv
