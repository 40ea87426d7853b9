#include "uikit/input_rules.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

#include "uikit/one_line_text.h"

namespace zephron {
namespace {

// The places in `text` between two characters as the user sees them, from 0 to its end, stopping
// after `most` characters.
std::vector<qsizetype> characterBoundaries(const QString& text, qsizetype most) {
    std::vector<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (static_cast<qsizetype>(boundaries.size()) <= most) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) break;
        boundaries.push_back(next);
    }
    return boundaries;
}

bool isCharacterBoundary(const QString& text, qsizetype position) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

}  // namespace

int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

TakenInput takeInput(const QString& before, const QString& after, const InputRules& rules) {
    // What was put in lies between the longest common start and end of the two texts, widened
    // to whole characters of `after`: a mark typed onto a letter takes the letter with it.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start]) ++start;
    qsizetype kept = 0;
    while (kept < shorter - start &&
           before[before.size() - 1 - kept] == after[after.size() - 1 - kept]) {
        ++kept;
    }
    qsizetype end = after.size() - kept;
    if (start == end) return {after, end};
    const qsizetype typedFrom = start;
    while (start > 0 && !isCharacterBoundary(after, start)) --start;
    while (end < after.size() && !isCharacterBoundary(after, end)) ++end;

    const QString head = after.left(start);
    const QString tail = after.mid(end);
    QString inserted = after.mid(start, end - start);
    if (rules.oneLine) {
        inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        inserted = oneLine(inserted);
    }
    if (rules.maxCharacters) {
        const int room = *rules.maxCharacters - characterCount(head + tail);
        const std::vector<qsizetype> boundaries = characterBoundaries(inserted, std::max(0, room));
        // A character that was there before a mark was typed onto it stays, with the mark.
        const qsizetype least = start < typedFrom ? characterBoundaries(inserted, 1).back() : 0;
        auto cut = boundaries.rbegin();
        // Joined with the text around it, a cut may count differently: go back until it fits.
        while (cut != boundaries.rend() && *cut > least &&
               characterCount(head + inserted.left(*cut) + tail) > *rules.maxCharacters) {
            ++cut;
        }
        inserted.truncate(cut == boundaries.rend() ? least : std::max(*cut, least));
    }
    return {head + inserted + tail, head.size() + inserted.size()};
}

}  // namespace zephron
