/*
 * Draws a button as a thin frame around its label and a plus sign made of two lines, with both
 * centred as one group and a focus outline added on top when it applies.
 */
#include "features/tags/ui/add_task_button.h"

#include <QPainter>

#include "constants.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr int kTextSize = 20;
constexpr int kPlusSize = 20;
constexpr int kPlusGap = 8;

}  // namespace

AddTaskButton::AddTaskButton(QWidget* parent)
    : KeyboardButton(QStringLiteral("add new task"), parent) {
    setFont(textFont(TextFamily::Amiko, kTextSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AddTaskButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(bright_green, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the frame inside the
    // widget and on whole pixels.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    painter.setFont(font());
    const int textWidth = painter.fontMetrics().horizontalAdvance(text());
    // Centres label, gap and plus together: at width 200 with a label of 120, left is (200 - 120 -
    // 8 - 20) / 2 = 26, and the plus ends at 174, 26 from the right edge.
    const int left = (width() - textWidth - kPlusGap - kPlusSize) / 2;
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignCenter, text());
    const QRectF plus(left + textWidth + kPlusGap, (height() - kPlusSize) / 2.0, kPlusSize,
                      kPlusSize);
    painter.setPen(QPen(bright_green, 2.5, Qt::SolidLine, Qt::FlatCap));
    // Half the length of each line: 20 * 0.35 = 7, so the sign spans 14 within its box of 20.
    const qreal arm = kPlusSize * 0.35;
    painter.drawLine(QPointF(plus.center().x() - arm, plus.center().y()),
                     QPointF(plus.center().x() + arm, plus.center().y()));
    painter.drawLine(QPointF(plus.center().x(), plus.center().y() - arm),
                     QPointF(plus.center().x(), plus.center().y() + arm));
    if (showsFocus(*this)) paintFocusOutline(painter, QRectF(rect()).adjusted(2, 2, -2, -2));
}

}  // namespace zephron
