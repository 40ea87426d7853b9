/*
 * Reads a file into memory in pieces of 64 KiB and refuses it with a ZorvError once it proves
 * larger than maxBytes.
 */
#include "zorv/regular_file.h"

#include <array>
#include <cstddef>
#include <string>

#include "backend/vm/box_file.h"
#include "platform/file.h"
#include "zorv/zorv_error.h"

namespace zorv {

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path,
                                          std::uint64_t maxBytes) {
    platform::File file = openRegularFile(platform::File::openRead, path);
    const auto tooLarge = [&path, maxBytes] {
        return ZorvError(platform::utf8Text(path) + " holds more than " + std::to_string(maxBytes) +
                         " bytes");
    };
    // Tested before reserve(), so a file already too large costs no allocation.
    if (file.length() > maxBytes) throw tooLarge();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(file.length()));
    // Read to its end, which a file that grows meanwhile moves: the bound holds all the same.
    std::array<std::uint8_t, 64 * 1024> piece;
    while (const std::size_t got = file.read(piece.data(), piece.size())) {
        // Tested before the piece is appended: with a limit of 100000, pieces of 65536 and 40000
        // bytes make 105536, and the second is refused.
        if (bytes.size() + got > maxBytes) throw tooLarge();
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return bytes;
}

}  // namespace zorv
