/*
 * Sizes and paints a one-line button as bare text, centred, and cut at the right when the widget
 * is too narrow; the focus outline goes round the text, not the whole widget.
 */
#include "uikit/text_link.h"

#include <QFontMetrics>
#include <QPainter>

#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr int kPadding = 6;

}  // namespace

TextLink::TextLink(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : KeyboardButton(text, parent), colour_(colour) {
    setFont(font);
}

QSize TextLink::sizeHint() const {
    const QFontMetrics metrics(font());
    // Padding counts on both sides: a text 100 wide and 20 high asks for 112 by 32.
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
        // Kept within the widget: a text 100 wide in a link 105 wide gets an outline of 105, not
        // 112.
        QRect around(0, 0, std::min(textWidth, width()), std::min(textHeight, height()));
        around.moveCenter(rect().center());
        paintFocusOutline(painter, around);
    }
}

}  // namespace zephron
