#pragma once
// Who a record is and when it last changed. Every tag, task and quote carries an identifier, a
// random UUID written as text, which it keeps for good: through restarts, undo and redo, restore,
// export and import, and sync, where it is the record's name on the server. It also carries the
// moment it last changed, in UTC to the millisecond, which tells two copies of one record apart.

#include <chrono>
#include <string>

#include "records/local_time.h"

namespace zephron {

// Milliseconds since 1970-01-01 00:00 UTC; the epoch itself for a record that never said.
using ChangeTime = std::chrono::sys_time<std::chrono::milliseconds>;

// A new identifier: a random (version 4) UUID, lower case, without braces.
std::string newRecordId();

// The moment the local wall time `local` names, as a change time.
ChangeTime changeTimeAt(LocalDateTime local);

}  // namespace zephron
