/*
 * Draws one line of text in a plain colour while it fits its widget, and otherwise from the left
 * edge with a gradient that ends transparent at the right. The fit is measured at each paint from
 * font, text and width, so a resize needs no stored state.
 */
#include "features/home/ui/fading_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace zephron {
namespace {

// The fade runs over this many text heights at the right edge.
constexpr qreal kFadeLengthInHeights = 2.0;

}  // namespace

FadingText::FadingText(const QFont& font, const QColor& colour, Qt::Alignment alignment,
                       QWidget* parent)
    : QWidget(parent), colour_(colour), alignment_(alignment & Qt::AlignHorizontal_Mask) {
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FadingText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    update();
}

bool FadingText::overflows() const {
    return QFontMetricsF(font()).horizontalAdvance(text_) > width();
}

void FadingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    if (!overflows()) {
        painter.setPen(colour_);
        painter.drawText(rect(), int(alignment_ | Qt::AlignVCenter), text_);
        return;
    }
    // The fade is at most as wide as the widget: text 40 high asks for a fade of 80, but a widget
    // 60 wide gets 60.
    const qreal fadeLength =
        std::min<qreal>(width(), QFontMetricsF(font()).height() * kFadeLengthInHeights);
    QLinearGradient fade(width() - fadeLength, 0, width(), 0);
    QColor clear = colour_;
    // The same colour at alpha 0, so that only the opacity changes along the fade, not the hue.
    clear.setAlpha(0);
    fade.setColorAt(0, colour_);
    fade.setColorAt(1, clear);
    painter.setPen(QPen(QBrush(fade), 0));
    painter.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter), text_);
}

}  // namespace zephron
