#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "box/default_key_comparator.h"

namespace zorv {
namespace {

TEST(DefaultKeyComparator, IntegersBeforeStringsThenCodeUnitOrder) {
    std::vector<Key> keys{3, 1, "a", 2, "B"};
    std::ranges::sort(keys,
                      [](const Key& a, const Key& b) { return defaultKeyComparator(a, b) < 0; });
    const std::vector<Key> expected{1, 2, 3, "B", "a"};
    EXPECT_EQ(keys, expected);
}

TEST(DefaultKeyComparator, ComparesLikeUtf16CodeUnits) {
    struct Case {
        const char* left;
        const char* right;
        int sign;
    };
    // U+FF21 (a fullwidth letter) is one code unit 0xFF21; U+1F600 is the pair 0xD83D 0xDE00,
    // so UTF-16 puts the supplementary character first although its UTF-8 bytes are larger.
    const Case cases[] = {
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"abc", "abc", 0},
        {"\xEF\xBC\xA1", "\xF0\x9F\x98\x80", 1},
        {"\xF0\x9F\x98\x80", "\xEF\xBC\xA1", -1},
        {"x\xEE\x80\x80", "x\xF0\x90\x80\x80", 1},
        {"\xED\x9F\xBF", "\xF0\x90\x80\x80", -1},  // U+D7FF sits below every surrogate
        {"\xC3\xA9", "\xC3\xA8", 1},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1},
    };
    for (const auto& c : cases) {
        const int result = defaultKeyComparator(Key(c.left), Key(c.right));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " vs " << c.right;
    }
}

TEST(DefaultKeyComparator, IntegersCompareNumerically) {
    EXPECT_LT(defaultKeyComparator(Key(2), Key(10)), 0);
    EXPECT_GT(defaultKeyComparator(Key(4294967295LL), Key(0)), 0);
    EXPECT_EQ(defaultKeyComparator(Key(7), Key(7)), 0);
    EXPECT_GT(defaultKeyComparator(Key(""), Key(4294967295LL)), 0);
}

}  // namespace
}  // namespace zorv
