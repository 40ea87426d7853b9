/*
 * Checks UTF-8 in one forward pass and converts between it and one byte per character. The check
 * alternates between skipping a run of ASCII and testing one multi-byte sequence. toLatin1 runs
 * that check first, so its own loop can read a second byte without testing the length.
 */
#include "binary/utf8.h"

#include <cstring>

#include "zorv/zorv_error.h"

namespace zorv::utf8 {

namespace {

// The top bit of each of eight bytes: a word ANDed with it is zero exactly when its bytes are all
// below 0x80, whatever the byte order.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Copies rather than casts, because `p` may be unaligned and reading it as a 64-bit integer would
// be undefined.
std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The position of the first byte from `i` on that is not ASCII, or `length`. Most stored text
// is ASCII, so it is taken sixteen bytes at a time.
std::size_t skipAscii(const std::uint8_t* bytes, std::size_t i, std::size_t length) {
    for (; i + 16 <= length; i += 16) {
        if (((load64(bytes + i) | load64(bytes + i + 8)) & kHighBits) != 0) break;
    }
    // The loop may have stopped for a byte in the second half of a block, so the first eight can
    // still be taken whole.
    if (i + 8 <= length && (load64(bytes + i) & kHighBits) == 0) i += 8;
    while (i < length && bytes[i] < 0x80) ++i;
    return i;
}

}  // namespace

bool isValid(const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = skipAscii(bytes, 0, length);
    while (i < length) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra;
        std::uint8_t secondMin = 0x80, secondMax = 0xBF;
        // 0xC0 and 0xC1 could only start overlong forms; like stray continuation bytes they fall
        // through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) secondMin = 0xA0;  // overlong
            if (lead == 0xED) secondMax = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) secondMin = 0x90;  // overlong
            if (lead == 0xF4) secondMax = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end: lead 0xE2 with one byte after it has length - i = 2 and
        // extra = 2, so it is refused before anything past the end is read.
        if (length - i <= extra) return false;
        const std::uint8_t second = bytes[i + 1];
        if (second < secondMin || second > secondMax) return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if (!isContinuation(bytes[i + k])) return false;
        }
        i = skipAscii(bytes, i + extra + 1, length);
    }
    return true;
}

std::string fromLatin1(const std::uint8_t* bytes, std::size_t length) {
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t c = bytes[i];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            // 0xE9 becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string toLatin1(std::string_view text) {
    if (!isValid(text)) throw TypeError("Text is not valid UTF-8: " + std::string(text));
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c == 0xC2 || c == 0xC3) {
            // The reverse: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. The ++i consumes the
            // continuation byte.
            bytes += static_cast<char>(((c & 0x03) << 6) |
                                       (static_cast<std::uint8_t>(text[++i]) & 0x3F));
        } else {
            throw TypeError("Character above U+00FF cannot be stored one byte each: " +
                            std::string(text));
        }
    }
    return bytes;
}

}  // namespace zorv::utf8
