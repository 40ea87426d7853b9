/*
 * Forwards each call straight to the store, through a temporary zorv::Zorv or, for failure text, a
 * free function; no state is kept here between calls.
 */
#include "records/store_access.h"

#include <zorv/write_failure.h>
#include <zorv/zorv.h>

namespace zephron {

zorv::Future<zorv::Box<zorv::Value>> openValueBox(std::string_view name) {
    return zorv::Zorv().openBox<zorv::Value>(std::string(name));
}

zorv::Future<std::vector<zorv::Snapshot>> listSnapshots() { return zorv::Zorv().listSnapshots(); }

void waitForPendingWrites() { zorv::Zorv().waitForPendingWrites(); }

std::string storeFailureReason(const std::exception_ptr& error) {
    return zorv::failureReason(error);
}

}  // namespace zephron
