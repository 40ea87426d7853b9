/*
 * Takes a text's direction from its content and has QPainter lay it out that way, through the
 * painter's own state or through a text option.
 */
#include "uikit/text_direction.h"

#include <QPainter>

namespace zephron {

Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void drawInItsDirection(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    const Qt::LayoutDirection before = painter.layoutDirection();
    painter.setLayoutDirection(directionOf(text));
    painter.drawText(rect, flags, text);
    // The painter belongs to the caller, so its direction is put back for whatever is drawn next.
    painter.setLayoutDirection(before);
}

void drawInItsDirection(QPainter& painter, const QRectF& rect, const QString& text,
                        QTextOption option) {
    option.setTextDirection(directionOf(text));
    painter.drawText(rect, text, option);
}

}  // namespace zephron
