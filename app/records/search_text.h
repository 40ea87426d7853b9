#pragma once
// Text as find compares it: folded so that case and accents make no difference, with the places
// where a character (a grapheme cluster: what the user sees as one) continues, so that a match
// can be held to whole characters.
//
// Folding, the same for the searched text and each typed word:
// - canonical decomposition (NFD), so that "é" precomposed and "e" with a combining acute are
//   the same;
// - accents dropped: the combining marks of the blocks shared by every script (Combining
//   Diacritical Marks U+0300-036F, their Extended and Supplement blocks and the Half Marks), so
//   that "cafe" finds "Café", "İstanbul" reads "Istanbul" and "Ελλάδα" reads "Ελλαδα". The marks
//   of a script of their own stay, as they are letters or vowels there: Devanagari and Thai
//   vowel signs, Japanese voicing marks (が is not か), Hebrew points and Arabic vowel marks;
// - variation selectors dropped: they choose only how a character is drawn (❤️ and ❤);
// - simple case folding, one character for one, independent of language: "CAFÉ" and "café"
//   are the same, ẞ reads ß, final ς reads σ; ß stays itself ("ss" does not find it), and the
//   Turkish dotless ı stays apart from i;
// - nothing else: compatibility forms stay what they are (the ligature ﬁ is not "fi", the
//   full-width Ａ is not A).
//
// Whole characters: a match must begin and end where the searched text's characters begin and
// end, after folding. "e" finds "é" (its accent is folded away), but none of these finds the
// longer character:
//   👍 in 👍🏽 (a skin tone)
//   👨 in 👨‍👩‍👧 (a family)
//   🇪🇫 in 🇩🇪🇫🇷 (the end of one flag and the start of the next)
//   क in कि (its vowel sign is part of the character)
//
// Only what a screen shows of a text is searched: its first kShownTextLimit code units
// (records/user_text.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zephron {

// Appends the folded form (UTF-8) of the UTF-8 `text` to `folded`, and to `joins` the offsets in
// `folded` at which a character continues: where a match may not begin or end. Invalid UTF-8
// reads as U+FFFD.
void appendSearchText(std::string_view text, std::string& folded,
                      std::vector<std::uint32_t>& joins);

// A typed word, folded, with the offsets at which a character of it continues.
struct SearchWord {
    std::string folded;
    std::vector<std::uint32_t> joins;
};

// The words of a typed query: split at white space, each folded; words that fold to nothing
// (a lone accent) are left out, and each word is there once.
std::vector<SearchWord> searchWords(std::string_view typed);

}  // namespace zephron
