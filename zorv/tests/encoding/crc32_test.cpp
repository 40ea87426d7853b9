/*
 * Checks the fast checksum against the plain bytewise one, which serves as the reference, and pins
 * both to the well-known CRC-32 check value for the digits 1 to 9.
 */
#include "crypto/crc32.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding_support.h"

namespace zorv {
namespace {

// The span does not own the text. A temporary string may be passed within one call, as with the
// empty text below, but the result must not be kept longer.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc32, StandardCheckValue) {
    const std::string digits = "123456789";
    EXPECT_EQ(Crc32::compute(bytesOf(digits)), 0xCBF43926u);
    EXPECT_EQ(Crc32::computeBytewise(bytesOf(digits)), 0xCBF43926u);
    EXPECT_EQ(Crc32::compute(bytesOf("")), 0u);
}

TEST(Crc32, RangeIsTakenFromTheGivenOffset) {
    const std::string framed = "xx123456789yy";
    EXPECT_EQ(Crc32::compute(bytesOf(framed), 2, 9), 0xCBF43926u);
}

TEST(Crc32, SlicedMatchesBytewiseOnRandomData) {
    const auto data = testing::randomBytes(1 << 20, 42);
    const std::span<const std::uint8_t> all(data);
    // Every length around the 16-byte step and the 64-byte fold, at every alignment.
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t length = 0; length < 300; ++length) {
            // Stops at the first mismatch instead of reporting up to 16 * 300 = 4800 of them.
            ASSERT_EQ(Crc32::compute(all, offset, length),
                      Crc32::computeBytewise(all.subspan(offset, length)))
                << offset << "+" << length;
        }
    }
    EXPECT_EQ(Crc32::compute(all, 3, all.size() - 3), Crc32::computeBytewise(all.subspan(3)));
}

}  // namespace
}  // namespace zorv
