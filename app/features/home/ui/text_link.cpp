/*
 * Draws a button as plain coloured text, shortened with an ellipsis where the widget is too
 * narrow, and outlined while it shows focus. sizeHint and the outline add the same padding, so at
 * the hinted size the outline coincides with the widget's edges.
 */
#include "features/home/ui/text_link.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "shell/focus_outline.h"

namespace zephron {
namespace {

constexpr int kPadding = 6;

}  // namespace

TextLink::TextLink(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), colour_(colour) {
    setText(text);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize TextLink::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * kPadding, metrics.height() + 2 * kPadding};
}

void TextLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(colour_);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignCenter, shown);
    if (showsFocus(*this)) {
        const int textWidth = painter.fontMetrics().horizontalAdvance(shown) + 2 * kPadding;
        const int textHeight = painter.fontMetrics().height() + 2 * kPadding;
        // Elided text can fill nearly the whole width; with the padding added the outline would
        // leave the widget, so it is capped at the widget's size.
        QRect around(0, 0, std::min(textWidth, width()), std::min(textHeight, height()));
        around.moveCenter(rect().center());
        paintFocusOutline(painter, around);
    }
}

void TextLink::keyPressEvent(QKeyEvent* event) {
    // Enter acts as Space does on a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Emits the same clicked signal as a mouse click, so listeners need no separate key
        // handling.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace zephron
