/*
 * Copies numbers to and from bytes with memcpy, which needs no alignment, and reorders them only
 * on big-endian machines. Callers must ensure that 4 or 8 bytes are there.
 */
#pragma once
// Loads and stores of little-endian numbers at unaligned positions.

#include <bit>
#include <cstdint>
#include <cstring>

namespace zorv::little_endian {

template <class U>
constexpr U byteSwap(U value) {
    U swapped = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // Takes the lowest byte first and pushes it upwards: 0x11223344 becomes 0x44332211.
        swapped = static_cast<U>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
    }
    return swapped;
}

template <class U>
inline U fromNative(U value) {
    if constexpr (std::endian::native == std::endian::big) return byteSwap(value);
    return value;
}

inline std::uint32_t loadUint32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return fromNative(value);
}

inline void storeUint32(std::uint8_t* p, std::uint32_t value) {
    value = fromNative(value);
    std::memcpy(p, &value, sizeof value);
}

inline double loadDouble(const std::uint8_t* p) {
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    return std::bit_cast<double>(fromNative(bits));
}

inline void storeDouble(std::uint8_t* p, double value) {
    // The swap is done on the integer bits, because a reordered pattern need not be a meaningful
    // double.
    const std::uint64_t bits = fromNative(std::bit_cast<std::uint64_t>(value));
    std::memcpy(p, &bits, sizeof bits);
}

}  // namespace zorv::little_endian
