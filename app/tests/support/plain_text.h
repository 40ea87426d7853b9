#pragma once
// A text the program made, without the marks that isolate the user's text in it, for tests of
// its words (user_text_test checks the isolation itself).

#include <QString>

namespace zephron {

inline QString plain(QString text) { return text.remove(QChar(0x2068)).remove(QChar(0x2069)); }

}  // namespace zephron
