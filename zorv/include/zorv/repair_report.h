#pragma once
// What the store did to open a damaged box: it cut the box file at the first frame that was not
// whole and valid, after keeping the bytes it cut in a side file next to the box file.

#include <cstdint>
#include <filesystem>
#include <string>

namespace zorv {

struct RepairReport {
    std::string box;                  // the box's lower-cased name
    std::uint64_t bytesSetAside = 0;  // how many bytes were cut from the end of its file
    std::filesystem::path sideFile;   // where those bytes are kept, byte for byte

    friend bool operator==(const RepairReport&, const RepairReport&) = default;
};

}  // namespace zorv
