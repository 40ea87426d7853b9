/*
 * Swaps each line break character for one space in its own copy, so the length stays the same.
 */
#include "uikit/one_line_text.h"

namespace zephron {

QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

}  // namespace zephron
