#pragma once
// Reading a whole file that a user names (a document to import), as the store takes its box
// files: only a regular file, or a link to one, and never more than a bound. A folder, a FIFO or a
// device is refused at once: a FIFO is never waited on, and a device never read without end.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zorv {

// The whole content of the regular file at `path`, which may hold at most `maxBytes`. Throws
// ZorvError of kind NotARegularFile for what is no regular file, ZorvError "{path} holds more than
// {maxBytes} bytes" for a larger one (before reading any of it), and std::system_error when it
// cannot be read; each names the path.
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path,
                                          std::uint64_t maxBytes);

}  // namespace zorv
