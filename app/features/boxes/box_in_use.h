#pragma once
// Telling a box that another process holds from every other failure to open it: opening a box
// takes a non-waiting exclusive lock on its lock file, which fails at once while another running
// Zephron (or a tool repairing the box) has it open. The store says so by the kind of its error.

#include <exception>

namespace zephron {

// `error` is the store's refusal of a box that another process holds.
bool isBoxInUse(const std::exception_ptr& error);

}  // namespace zephron
