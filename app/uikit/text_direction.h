#pragma once
// Text the user wrote shows in the direction it starts in, as its input shows it: a text whose
// first letter with a direction runs right to left is laid out from the right, and its leading
// alignment (Qt::AlignLeft) is the right.

#include <QString>
#include <QTextOption>

class QPainter;
class QRectF;

namespace zephron {

Qt::LayoutDirection directionOf(const QString& text);

// Draws `text` in `rect` as QPainter::drawText does, in the text's own direction.
void drawInItsDirection(QPainter& painter, const QRectF& rect, int flags, const QString& text);
void drawInItsDirection(QPainter& painter, const QRectF& rect, const QString& text,
                        QTextOption option);

}  // namespace zephron
