#pragma once
// Text the user typed (stored in the boxes) on its way to a screen.
//
// A stored text may be any length: a box file written by something else can hold a quote of
// 50 MB. shownText() cuts it, before anything measures or lays it out, to more than any screen
// shows of one text; the stored record keeps it whole.
//
// The program's own words around a user's text keep their order whatever that text holds:
// isolated() wraps it in FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE, so that a
// RIGHT-TO-LEFT OVERRIDE typed into a name reverses that name only.

#include <QString>
#include <string_view>

namespace zephron {

// The most characters (UTF-16 code units) of one stored text that a screen is given.
inline constexpr qsizetype kShownTextLimit = 4096;

// `stored` (UTF-8) as a screen shows it: its first kShownTextLimit code units at most, never
// splitting a character. Reads only as much of `stored` as it keeps.
QString shownText(std::string_view stored);

// `text` between FIRST STRONG ISOLATE (U+2068) and POP DIRECTIONAL ISOLATE (U+2069).
QString isolated(const QString& text);

}  // namespace zephron
