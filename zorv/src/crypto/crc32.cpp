/*
 * Computes CRC-32 by passing one 32-bit register through up to three stages: carry-less folding of
 * long inputs, table steps of 16 bytes, and a byte loop for the last 0 to 15 bytes. The register
 * starts as all ones and is complemented once, after the last stage, so the stages can follow each
 * other freely. The tables are built at compile time.
 */
#include "crypto/crc32.h"

#include <array>

#include "binary/little_endian.h"
#include "crypto/crc32_carryless.h"

namespace zorv {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr std::size_t kSlices = 16;

using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

// tables[0] is the classic byte table; tables[k] advances a byte through k further zero bytes.
constexpr Tables makeTables() {
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? kPolynomial : 0);
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < kSlices; ++k) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = tables[k - 1][i];
            // One byte step with a zero input byte, which is what makes table k stand for a byte
            // with k more bytes after it.
            tables[k][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr Tables kTables = makeTables();

std::uint32_t updateBytewise(std::uint32_t crc, const std::uint8_t* p, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kTables[0][(crc ^ p[i]) & 0xFF];
    return crc;
}

}  // namespace

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                             std::size_t length) {
    const std::uint8_t* p = bytes.data() + offset;
    std::uint32_t crc = 0xFFFFFFFFu;
#ifdef ZORV_CRC32_CARRYLESS
    if (length >= crc32_carryless::kMinLength && crc32_carryless::available()) {
        // Rounds down to a multiple of 16, as update() requires: 100 bytes give 96 folded and 4
        // left, so the table loop below is skipped and the byte loop finishes.
        const std::size_t folded = length & ~std::size_t{15};
        crc = crc32_carryless::update(crc, p, folded);
        p += folded;
        length -= folded;
    }
#endif
    const auto& t = kTables;
    for (; length >= kSlices; length -= kSlices, p += kSlices) {
        // The register is 32 bits wide, so it mixes only with the first four bytes. The first byte
        // of a block has 15 bytes after it and uses t[15]; the last has none and uses t[0].
        const std::uint32_t a = little_endian::loadUint32(p) ^ crc;
        const std::uint32_t b = little_endian::loadUint32(p + 4);
        const std::uint32_t c = little_endian::loadUint32(p + 8);
        const std::uint32_t d = little_endian::loadUint32(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    }
    return ~updateBytewise(crc, p, length);
}

std::uint32_t Crc32::computeBytewise(std::span<const std::uint8_t> bytes) {
    return ~updateBytewise(0xFFFFFFFFu, bytes.data(), bytes.size());
}

}  // namespace zorv
