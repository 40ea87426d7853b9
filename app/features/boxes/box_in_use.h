#pragma once
// Telling a box that another process holds from every other failure to open it: opening a box
// takes a non-waiting exclusive lock on its lock file, which fails at once while another running
// Zephron (or a tool) has the box open.

#include <exception>
#include <system_error>

namespace zephron {

// The lock attempt failed because another process holds the lock.
bool isLockConflict(const std::error_code& code);
// `error` is such a lock failure.
bool isBoxInUse(const std::exception_ptr& error);

}  // namespace zephron
