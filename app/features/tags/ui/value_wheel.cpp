/*
 * Paints a wheel of numbers that wraps round, and turns it by clicks, mouse wheel, keys and typed
 * digits. Input that changes the value ends in setValue(), which reduces the number modulo the
 * count, so callers may step past either end; it also repaints and tells listeners. Rows are
 * addressed by their offset from the chosen value, and painting, clicks and accessibility share
 * rowAtOffset(). typedDigit_ and wheelTurn_ carry half-finished input from one event to the next.
 */
#include "features/tags/ui/value_wheel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

#include "features/tags/ui/picker_theme.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"
#include "uikit/input_guard.h"

namespace zephron {
namespace {

constexpr int kChosenTextSize = 30;
constexpr int kNeighbourTextSize = 18;
// One notch of an ordinary mouse wheel.
constexpr int kWheelNotch = 120;

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

ValueWheel::ValueWheel(const QString& name, int count, int pageStep, int value, QWidget* parent)
    : QWidget(parent),
      count_(count),
      pageStep_(pageStep),
      value_(((value % count) + count) % count) {
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ValueWheel::setValue(int value) {
    // The added count lifts C++'s negative remainders: with 24 values, −1 becomes 23, and 25
    // becomes 1.
    value = ((value % count_) + count_) % count_;
    if (value == value_) return;
    value_ = value;
    // Comes after value_ is set, since accessibleRowHighlighted() compares against it.
    accessibleHighlightChanged(value);
    update();
    emit valueChanged(value);
}

QRect ValueWheel::rowAtOffset(int offset) const {
    // Whole pixels: a height of 203 gives rows of 40, offset 0 starts at 80, and the last 3 pixels
    // belong to no row.
    const int rowHeight = height() / kVisibleRows;
    return {0, (offset + kVisibleRows / 2) * rowHeight, width(), rowHeight};
}

std::optional<int> ValueWheel::offsetOf(int row) const {
    // −5 / 2 truncates to −2, so the loop runs from −2 to 2. With 24 values and 23 chosen, row 1
    // is found at offset 2.
    for (int offset = -kVisibleRows / 2; offset <= kVisibleRows / 2; ++offset) {
        if (((value_ + offset) % count_ + count_) % count_ == row) return offset;
    }
    return std::nullopt;
}

QString ValueWheel::accessibleRowText(int row) const { return twoDigits(row); }

QRect ValueWheel::accessibleRowRect(int row) const {
    const auto offset = offsetOf(row);
    return offset ? rowAtOffset(*offset) : QRect(0, -height(), width(), height() / kVisibleRows);
}

void ValueWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect chosen = rowAtOffset(0);
    painter.setPen(QPen(picker_theme::primary, 1));
    painter.drawLine(chosen.topLeft() + QPoint(8, 0), chosen.topRight() - QPoint(8, 0));
    painter.drawLine(chosen.bottomLeft() + QPoint(8, 0), chosen.bottomRight() - QPoint(8, 0));
    for (int offset = -kVisibleRows / 2; offset <= kVisibleRows / 2; ++offset) {
        const int shown = ((value_ + offset) % count_ + count_) % count_;
        if (offset == 0) {
            painter.setFont(textFont(TextFamily::Default, kChosenTextSize, 600));
            painter.setPen(picker_theme::primary);
        } else {
            painter.setFont(textFont(TextFamily::Default, kNeighbourTextSize));
            QColor ink = picker_theme::onSurface;
            ink.setAlphaF(std::abs(offset) == 1 ? 0.9 : 0.5);
            painter.setPen(ink);
        }
        painter.drawText(rowAtOffset(offset), Qt::AlignCenter, twoDigits(shown));
    }
    if (showsFocus(*this)) paintFocusOutline(painter, chosen);
}

void ValueWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int offset = -kVisibleRows / 2; offset <= kVisibleRows / 2; ++offset) {
        if (rowAtOffset(offset).contains(event->position().toPoint())) {
            setValue(value_ + offset);
            return;
        }
    }
}

void ValueWheel::wheelEvent(QWheelEvent* event) {
    wheelTurn_ += event->angleDelta().y();
    // Division truncates towards zero and the rest is kept, so fine turns add up: three of −50
    // make −150, one step to the next higher value, with −30 left over.
    const int steps = wheelTurn_ / kWheelNotch;
    wheelTurn_ -= steps * kWheelNotch;
    // Turning the wheel away from you brings the values above into the middle.
    if (steps != 0) setValue(value_ - steps);
    event->accept();
}

void ValueWheel::typeDigit(int digit) {
    // With 24 values, 2 then 3 gives 23; 2 then 7 would be 27, so 7 starts afresh.
    if (typedDigit_ >= 0 && typedDigit_ * 10 + digit < count_) {
        setValue(typedDigit_ * 10 + digit);
        typedDigit_ = -1;
        return;
    }
    setValue(digit);
    // Waits for a second digit only if one could fit: with 24 values 2 waits, 3 does not.
    typedDigit_ = digit * 10 < count_ ? digit : -1;
}

void ValueWheel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        typeDigit(key - Qt::Key_0);
        event->accept();
        return;
    }
    // Any other key ends a value half typed, so that a later digit starts a new one.
    typedDigit_ = -1;
    switch (key) {
        case Qt::Key_Up:
            setValue(value_ - 1);
            break;
        case Qt::Key_Down:
            setValue(value_ + 1);
            break;
        case Qt::Key_PageUp:
            setValue(value_ - pageStep_);
            break;
        case Qt::Key_PageDown:
            setValue(value_ + pageStep_);
            break;
        case Qt::Key_Home:
            setValue(0);
            break;
        case Qt::Key_End:
            setValue(count_ - 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!inputGuard().isKeyRepeat(*event)) emit activated();
            break;
        default:
            // The base class ignores the event, which passes it to the parent; returning here
            // skips the accept() below.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void ValueWheel::focusOutEvent(QFocusEvent* event) {
    typedDigit_ = -1;
    QWidget::focusOutEvent(event);
}

}  // namespace zephron
