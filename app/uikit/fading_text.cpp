/*
 * Paints one line of text that keeps its place whether or not it fits its room. The setters store
 * the new value and ask for a repaint; position, width and room are worked out from the current
 * font and size at every paint, so a resize needs no bookkeeping here. The same measurements
 * decide between a plain pen and one that fades to clear.
 */
#include "uikit/fading_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "uikit/one_line_text.h"

namespace zephron {
namespace {

// The fade runs over this many text heights before the end of the room.
constexpr qreal kFadeLengthInHeights = 2.0;

}  // namespace

FadingText::FadingText(const QFont& font, const QColor& colour, Qt::Alignment alignment,
                       QWidget* parent)
    : QWidget(parent), colour_(colour), alignment_(alignment & Qt::AlignHorizontal_Mask) {
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FadingText::setText(const QString& text) {
    // Compared after conversion, so a text that differs only in how its line breaks were written
    // asks for no repaint.
    const QString line = oneLine(text);
    if (line == text_) return;
    text_ = line;
    setAccessibleName(line);
    update();
}

void FadingText::setRoomEnd(int right) {
    if (right == roomEnd_) return;
    roomEnd_ = right;
    update();
}

qreal FadingText::textWidth() const { return QFontMetricsF(font()).horizontalAdvance(text_); }

// Until setRoomEnd() is called the width decides. The result can be negative, which paintEvent()
// raises to 0.
qreal FadingText::roomEnd() const { return std::min<qreal>(width(), roomEnd_); }

// A text 120 wide in a widget 200 wide starts at 40 when centred and at 80 when aligned right. At
// 250 wide it starts at 0, so its beginning stays visible.
qreal FadingText::textLeft() const {
    const qreal free = width() - textWidth();
    if (free <= 0) return 0;
    if (alignment_ & Qt::AlignHCenter) return free / 2;
    if (alignment_ & Qt::AlignRight) return free;
    return 0;
}

bool FadingText::overflows() const { return textLeft() + textWidth() > roomEnd(); }

void FadingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    const QRectF line(textLeft(), 0, textWidth() + 1, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (!overflows()) {
        painter.setPen(colour_);
        painter.drawText(line, flags, text_);
        return;
    }
    const qreal end = std::max<qreal>(0, roomEnd());
    // Never longer than the room: with a font height of 20 and a room of 30, the fade takes 30
    // instead of 40 and starts at the left edge.
    const qreal fadeLength = std::min(end, QFontMetricsF(font()).height() * kFadeLengthInHeights);
    QLinearGradient fade(end - fadeLength, 0, end, 0);
    QColor clear = colour_;
    clear.setAlpha(0);
    fade.setColorAt(0, colour_);
    fade.setColorAt(1, clear);
    // With no room left the gradient's two ends coincide, and it is this empty clip that keeps the
    // text from showing.
    painter.setClipRect(QRectF(0, 0, end, height()));
    painter.setPen(QPen(QBrush(fade), 0));
    painter.drawText(line, flags, text_);
}

}  // namespace zephron
