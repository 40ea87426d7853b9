#pragma once
// How every text input of the app takes what the user types, pastes or drops into it:
// - a character is what the user sees as one: a letter with its accents, an emoji, a flag
//   (a grapheme cluster). Limits count those, and a cut never splits one;
// - a one-line input takes no line break: one put into it becomes a space (CR LF a single one);
// - only what the user puts in is held to the rules: text the program shows in an input (a stored
//   name or quote) stays exactly as it is, even past the limit or with its line breaks.

#include <QString>
#include <optional>

namespace zephron {

// The characters of `text` as the user sees them.
int characterCount(const QString& text);

struct InputRules {
    bool oneLine = false;
    // At most this many characters; none for no limit.
    std::optional<int> maxCharacters;
};

struct TakenInput {
    QString text;
    // Where what was put in ends in `text`: where the cursor goes.
    qsizetype insertedEnd = 0;
};

// `after` is `before` with something put in (perhaps in place of a selection). Returns `after`
// with only what was put in held to `rules`: on one line its line breaks become spaces, and with
// a limit it is cut back, from its end, to the last whole character that keeps the text within
// the limit. Text already there is kept, also when it alone passes the limit; a change that puts
// nothing in (a deletion) is taken as it is.
TakenInput takeInput(const QString& before, const QString& after, const InputRules& rules);

}  // namespace zephron
