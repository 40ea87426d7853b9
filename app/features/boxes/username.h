#pragma once
// The username, kept as text in the untyped box "user" under "name": null once deleted, absent
// before the first save. Its changes are operations like the records' (records/recorded_change.h):
// one change each, on the change stream and, for the user's, on the undo history.

#include <zorv/box.h>
#include <zorv/value.h>

#include <optional>
#include <string>

#include "records/change_context.h"

namespace zephron {

// The stored username, or none when there is none. A value of any other kind (a file written by
// something else) counts as none and is noted once for the user (features/boxes/store_notices.h).
std::optional<std::string> storedUsername(const zorv::Box<zorv::Value>& user);

// "save": stores `name` (trimmed by the caller); an empty name stores nothing. The box "user"
// must be open.
void saveUsername(const std::string& name, const ChangeContext& context);
// "delete": stores null.
void deleteUsername(const ChangeContext& context);

}  // namespace zephron
