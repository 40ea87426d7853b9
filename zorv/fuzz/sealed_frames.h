#pragma once
// Box-file bytes made from fuzzer input that the loader reads past its checksums: each frame body
// is preceded by a length byte in the input, and sealed here with a valid length and CRC-32, so
// that the fuzzers reach the decoding of frames and not only the checksum test. Shared by the
// store's fuzz target and the records' one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crypto/crc32.h"
#include "zorv/format.h"

namespace zorv::fuzz {

inline void appendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// `data` as frames: a length byte, then up to that many bytes of body, and again.
inline std::vector<std::uint8_t> sealFrames(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t bodySize = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        const std::size_t start = file.size();
        appendUint32(file, static_cast<std::uint32_t>(bodySize + format::kMinFrameLength));
        file.insert(file.end(), data + at, data + at + bodySize);
        appendUint32(file, Crc32::compute(file, start, file.size() - start));
        at += bodySize;
    }
    return file;
}

}  // namespace zorv::fuzz
