#pragma once
// What every operation that changes records takes from outside it: the moment it happens, where
// its fresh identifiers come from, and who makes it. Operations never read a clock or a random
// source of their own, so that tests and sync decide them.

#include <functional>
#include <string>

#include "records/local_time.h"
#include "records/record_identity.h"

namespace zephron {

// Who makes a change: the user, whose changes go on the undo history, or something else (sync,
// an import of files from another program), whose changes go through the same operations and
// are not the user's to undo.
enum class ChangeOrigin { User, Elsewhere };

struct ChangeContext {
    // The local wall-clock time of the change: time stamps and deadline checks read it.
    LocalDateTime now;
    ChangeOrigin origin = ChangeOrigin::User;
    // Makes the identifier of a record the change creates.
    std::function<std::string()> newId = newRecordId;

    ChangeTime changeTime() const { return changeTimeAt(now); }
};

}  // namespace zephron
