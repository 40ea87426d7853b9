#pragma once
// CRC-32 as zlib and PNG compute it: reflected polynomial 0xEDB88320, initial value all ones,
// final complement. compute() folds long inputs with carry-less multiplication where the
// processor has it (crc32_carryless.h) and takes sixteen bytes per step otherwise
// (slicing-by-16); computeBytewise() is the one-table reference it must always agree with.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zorv {

class Crc32 {
  public:
    // CRC-32 of `length` bytes of `bytes` starting at `offset` (the range must lie inside).
    static std::uint32_t compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                                 std::size_t length);
    static std::uint32_t compute(std::span<const std::uint8_t> bytes) {
        return compute(bytes, 0, bytes.size());
    }

    static std::uint32_t computeBytewise(std::span<const std::uint8_t> bytes);
};

}  // namespace zorv
