#pragma once
// Whether a text reads in the order it was written where it is painted.

#include <QString>
#include <QTextLayout>

#include "text_styles.h"

namespace zephron {

// Whether the last `word` in `text`, laid out as one line, is painted left to right: its first
// character left of its last.
inline bool paintedInOrder(const QString& text, const QString& word) {
    QTextLayout layout(text, textFont(TextFamily::Amiko, 15));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    const auto at = static_cast<int>(text.lastIndexOf(word));
    return line.cursorToX(at) < line.cursorToX(at + static_cast<int>(word.size()) - 1);
}

}  // namespace zephron
