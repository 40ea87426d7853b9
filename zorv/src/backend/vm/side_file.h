#pragma once
// Where a repair keeps the bytes it cuts from a box file: a new file beside the box file, named
// "{box file name}.damaged-{yyyyMMdd-HHmmss}" after the local time of the repair. When that name
// is taken (two repairs within one second) "-2", "-3", … follow it, so that no side file ever
// takes the place of an earlier one.

#include <filesystem>

#include "platform/file.h"

namespace zorv {

// Creates the side file for a repair of `boxPath` now, empty and open for writing.
platform::File createSideFile(const std::filesystem::path& boxPath);

}  // namespace zorv
