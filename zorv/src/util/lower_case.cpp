/*
 * Lower-cases text character by character: valid UTF-8 is decoded, mapped through a table of runs
 * and encoded again, while other text has its ASCII capitals changed byte by byte. The validity
 * check has to come first, because the decoder reads continuation bytes without testing for the
 * end of the text.
 */
#include <cstdint>

#include "binary/utf8.h"
#include "util/lower_case_table.h"
#include "zorv/box_name.h"

namespace zorv {

namespace {

constexpr char32_t kCapitalIWithDotAbove = 0x0130;
constexpr char32_t kCombiningDotAbove = 0x0307;

char32_t lowerCaseOf(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    // A short scan: box names are few and short, and mostly ASCII.
    for (const auto& run : unicode_detail::kLowerCaseRuns) {
        // A run holds the characters a multiple of `step` away from its first: with first 0x100
        // and step 2, 0x102 matches and 0x101 does not.
        if (c >= run.first && c <= run.last && (c - run.first) % run.step == 0) {
            return static_cast<char32_t>(static_cast<std::int64_t>(c) + run.distance);
        }
    }
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character starting at `text[i]` of valid UTF-8; moves `i` past it.
char32_t decodeAt(std::string_view text, std::size_t& i) {
    const auto byte = [&text](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(i);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: 0xC3 means length 2 and 0xC3 & 0x1F is 3; a
    // following 0x84 then gives (3 << 6) | 4 = 0xC4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
    i += length;
    return c;
}

}  // namespace

std::string lowerCased(std::string_view text) {
    std::string out;
    // A starting size, not a limit: U+0130 takes two bytes and its replacement three.
    out.reserve(text.size());
    if (!utf8::isValid(text)) {
        for (const char c : text) {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        return out;
    }
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decodeAt(text, i);
        // Handled apart from the table, whose runs yield one character for one.
        if (c == kCapitalIWithDotAbove) {
            appendUtf8(out, 'i');
            appendUtf8(out, kCombiningDotAbove);
        } else {
            appendUtf8(out, lowerCaseOf(c));
        }
    }
    return out;
}

}  // namespace zorv
