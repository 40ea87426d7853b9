#include "binary/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "zorv/box_name.h"

namespace zorv {
namespace {

// ASCII is skipped in blocks of sixteen and eight bytes: a sequence must be judged the same
// wherever it falls relative to those blocks, and whatever ASCII follows it.
TEST(Utf8, SequencesAreJudgedAtEveryPositionInAsciiText) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"two-byte", "\xC3\xA9", true},
        {"three-byte", "\xE2\x82\xAC", true},
        {"four-byte", "\xF0\x9F\x91\xBD", true},
        {"lone continuation", "\x80", false},
        {"cut short", "\xC3", false},
        {"bad continuation", "\xE2\x28\xAC", false},
        {"overlong", "\xC0\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"invalid lead", "\xFF", false},
    };
    for (const Case& c : cases) {
        for (std::size_t before = 0; before < 40; ++before) {
            for (std::size_t after : {0u, 1u, 7u, 8u, 17u}) {
                const std::string text =
                    std::string(before, 'a') + c.bytes + std::string(after, 'z');
                EXPECT_EQ(utf8::isValid(text), c.valid) << c.name << " after " << before;
            }
        }
    }
}

// Box names: every script's capitals, not ASCII alone.
TEST(LowerCase, MapsCapitalsOfEveryScript) {
    struct Case {
        std::string text;
        std::string lower;
    };
    const Case cases[] = {
        {"TAGS", "tags"},
        {"ÄPFEL", "äpfel"},
        {"ÆØÅ Œuvre", "æøå œuvre"},
        {"ДОМ", "дом"},
        {"ΑΘΗΝΑ", "αθηνα"},
        {"ǅ ǈ", "ǆ ǉ"},      // title-case letters
        {"Ａ１", "ａ１"},    // full-width
        {"𐐀", "𐐨"},          // beyond the first 65 536 characters
        {"İ", "i\xCC\x87"},  // the one capital whose lower case is two characters
        {"日本 ß ǆ", "日本 ß ǆ"},
    };
    for (const Case& c : cases) EXPECT_EQ(lowerCased(c.text), c.lower) << c.text;
    // Text that is not UTF-8 keeps its bytes, ASCII capitals aside.
    EXPECT_EQ(lowerCased("AB\xFF\xC3"), "ab\xFF\xC3");
}

}  // namespace
}  // namespace zorv
