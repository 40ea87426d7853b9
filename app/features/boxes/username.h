#pragma once
// The username, kept as text in the untyped box "user" under "name": null once deleted, absent
// before the first save.

#include <zorv/box.h>
#include <zorv/value.h>

#include <optional>
#include <string>

namespace zephron {

// The stored username, or none when there is none. A value of any other kind (a file written by
// something else) counts as none and is noted once for the user (features/boxes/store_notices.h).
std::optional<std::string> storedUsername(const zorv::Box<zorv::Value>& user);

}  // namespace zephron
