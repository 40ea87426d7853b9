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
    // Tells the failure to whoever watches writeFailures().
    static void reportWriteFailure(ZorvImpl& zorv, WriteFailure failure) {
        if (zorv.writeFailures_) zorv.writeFailures_->add(std::move(failure));
    }
    // Notes an entry of another type that opening a typed box found; takeForeignEntries() hands
    // it on.
    static void addForeignEntry(ZorvImpl& zorv, ForeignEntry entry) {
        zorv.foreignEntries_.push_back(std::move(entry));
    }
};

}  // namespace zorv
