#pragma once
// What the screens ask of the store itself, through the records: the screens never include the
// store's own headers (the build's layer check refuses it), so that every way they reach stored
// data is one the records offer.

#include <zorv/box.h>
#include <zorv/future.h>
#include <zorv/snapshots.h>
#include <zorv/value.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace zephron {

// Opens the untyped box `name` of the list (records/box_list.h), or gives it when it is open.
zorv::Future<zorv::Box<zorv::Value>> openValueBox(std::string_view name);

// The snapshots of the data folder, oldest first (zorv/snapshots.h).
zorv::Future<std::vector<zorv::Snapshot>> listSnapshots();

// Blocks until every write issued so far has reached the operating system (or failed): for the
// end of the process.
void waitForPendingWrites();

// Why a store call failed, in words a user can read.
std::string storeFailureReason(const std::exception_ptr& error);

}  // namespace zephron
