/*
 * Compares keys without converting text to UTF-16: byte order already agrees with code unit order
 * except between U+E000 … U+FFFF and supplementary characters, where the result is reversed.
 */
#include "box/default_key_comparator.h"

#include <algorithm>

namespace zorv {

namespace {

// Lead bytes 0xEE and 0xEF start U+E000 … U+FFFF, which UTF-16 places above the surrogate pairs
// of supplementary characters (lead bytes 0xF0 and up) although UTF-8 places them below.
bool isHighBmpLead(unsigned char byte) { return byte == 0xEE || byte == 0xEF; }
bool isSupplementaryLead(unsigned char byte) { return byte >= 0xF0; }
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

int compareUtf16CodeUnits(std::string_view a, std::string_view b) {
    const auto [itA, itB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (itA == a.end() || itB == b.end()) {
        // One text is a prefix of the other, or they are equal.
        if (a.size() == b.size()) return 0;
        return a.size() < b.size() ? -1 : 1;
    }
    // The texts may first differ inside a character, so this steps back to its lead byte.
    // Everything before the difference is equal, so one start serves both.
    std::size_t start = static_cast<std::size_t>(itA - a.begin());
    while (start > 0 && isContinuation(static_cast<unsigned char>(a[start]))) --start;
    const auto leadA = static_cast<unsigned char>(a[start]);
    const auto leadB = static_cast<unsigned char>(b[start]);
    const int byteOrder =
        static_cast<unsigned char>(*itA) < static_cast<unsigned char>(*itB) ? -1 : 1;
    const bool crossesSurrogates = (isHighBmpLead(leadA) && isSupplementaryLead(leadB)) ||
                                   (isSupplementaryLead(leadA) && isHighBmpLead(leadB));
    // U+FF5E (lead 0xEF) sorts below U+1F600 (lead 0xF0) by bytes, but 0xFF5E is above the
    // surrogate 0xD83D, so -1 becomes 1.
    return crossesSurrogates ? -byteOrder : byteOrder;
}

int defaultKeyComparator(const Key& k1, const Key& k2) {
    if (k1.isInt()) {
        if (!k2.isInt()) return -1;
        const auto a = k1.asInt();
        const auto b = k2.asInt();
        // Compared rather than subtracted, as a difference could overflow.
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (k2.isString()) return compareUtf16CodeUnits(k1.asString(), k2.asString());
    return 1;
}

}  // namespace zorv
