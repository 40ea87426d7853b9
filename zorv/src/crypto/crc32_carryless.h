#pragma once
// CRC-32 folding with carry-less multiplication (PCLMULQDQ), for x86-64 processors that have
// it: sixteen bytes per multiplication instead of one table look-up per byte. Crc32::compute
// uses it for long inputs and the tables for the rest.

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#define ZORV_CRC32_CARRYLESS 1
#endif

#ifdef ZORV_CRC32_CARRYLESS
namespace zorv::crc32_carryless {

// Whether this processor can multiply carry-less; asked once per process.
bool available();

// The CRC register (not yet complemented) after `length` more bytes at `p`; `length` is a
// multiple of 16 and at least kMinLength. Only when available().
std::uint32_t update(std::uint32_t crc, const std::uint8_t* p, std::size_t length);

constexpr std::size_t kMinLength = 64;

}  // namespace zorv::crc32_carryless
#endif
