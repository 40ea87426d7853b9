/*
 * Turns text into folded UTF-8 that can be compared byte by byte, noting the offsets inside
 * characters where no match may begin or end. Searched texts and typed words both go through
 * appendSearchText(), so they fold alike; searchWords() gives each word buffers of its own. Text
 * whose shown part is ASCII takes a short path. Any other is decomposed, walked by grapheme
 * cluster, stripped of marks, case-folded and encoded again.
 */
#include "records/search_text.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "records/user_text.h"

namespace zephron {
namespace {

// The accents: combining marks shared by every script.
bool isAccent(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool isVariationSelector(char32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        // For example, ß (U+00DF) gives 0xC0 | 3 and 0x80 | 0x1F: the bytes C3 9F.
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Without the cast, a signed char would make bytes from 0x80 up negative and pass them as ASCII.
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

char asciiFolded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

// Offsets in `joins` count from the start of `folded`, earlier texts included, and only grow, as
// the binary search over them needs.
void appendSearchText(std::string_view text, std::string& folded,
                      std::vector<std::uint32_t>& joins) {
    // Most texts are ASCII: each byte is a character of its own (CR LF is one, yet no typed word
    // holds either), and folding is lower case. Its first kShownTextLimit bytes are what a
    // screen shows of it.
    const std::string_view shownAscii = text.substr(0, std::size_t(kShownTextLimit));
    if (std::all_of(shownAscii.begin(), shownAscii.end(), isAscii)) {
        for (const char c : shownAscii) folded.push_back(asciiFolded(c));
        return;
    }
    const QString shown = shownText(text).normalized(QString::NormalizationForm_D);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, shown);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1;
         end = characters.toNextBoundary()) {
        bool first = true;
        for (qsizetype i = start; i < end; ++i) {
            char32_t c = shown[i].unicode();
            if (shown[i].isHighSurrogate() && i + 1 < end && shown[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(shown[i], shown[i + 1]);
                ++i;
            }
            // Skipped before `first` is cleared, so a dropped mark adds no join and a cluster of
            // such marks alone adds nothing.
            if (isAccent(c) || isVariationSelector(c)) continue;
            // In कि the vowel sign stays, so offset 3, after the three bytes of क, becomes a join.
            if (!first) joins.push_back(std::uint32_t(folded.size()));
            first = false;
            appendUtf8(QChar::toCaseFolded(c), folded);
        }
        start = end;
    }
}

std::vector<SearchWord> searchWords(std::string_view typed) {
    const QString text = QString::fromUtf8(typed.data(), qsizetype(typed.size()));
    std::vector<SearchWord> words;
    qsizetype start = 0;
    // Runs one step past the end, so that a last word with no space after it is closed too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        if (i > start) {
            SearchWord word;
            appendSearchText(text.mid(start, i - start).toStdString(), word.folded, word.joins);
            // Compared after folding: "Café cafe" gives one word.
            const bool known = std::any_of(words.begin(), words.end(), [&](const SearchWord& w) {
                return w.folded == word.folded;
            });
            if (!word.folded.empty() && !known) words.push_back(std::move(word));
        }
        start = i + 1;
    }
    return words;
}

}  // namespace zephron
