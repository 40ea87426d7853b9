#include "uikit/title_strip.h"

#include <QPainter>

#include "constants.h"
#include "uikit/paths.h"

namespace zephron {
namespace {

constexpr qreal kBorderWidth = 5;
constexpr qreal kCornerRadius = 50;
constexpr qreal kStripHeight = 60;
// The strip sticks out by these amounts past the window's left and right edges and its top.
constexpr qreal kOverhangSide = 10;
constexpr qreal kOverhangTop = 5;
// Where the window buttons sit, measured from the strip's right edge and top.
constexpr int kButtonsFromRight = 25;
constexpr int kButtonsFromTop = 10;

}  // namespace

static_assert(TitleStrip::kLineTop == kStripHeight - kOverhangTop - kBorderWidth,
              "the line starts where the strip's border does");

QRect TitleStrip::windowButtonsRect(int width) {
    const QSize buttons = WindowButtons::fixedSize();
    const int stripRight = width + static_cast<int>(kOverhangSide);
    const int stripTop = -static_cast<int>(kOverhangTop);
    return {QPoint(stripRight - kButtonsFromRight - buttons.width(), stripTop + kButtonsFromTop),
            buttons};
}

TitleStrip::TitleStrip(QWidget* parent) : QWidget(parent), buttons_(new WindowButtons(this)) {
    setAccessibleName(QStringLiteral("Title bar"));
    setFixedHeight(kHeight);
}

void TitleStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF strip(-kOverhangSide, -kOverhangTop, width() + 2 * kOverhangSide, kStripHeight);
    // The border lies inside the strip's box, so the stroke runs half its width further in.
    const qreal inset = kBorderWidth / 2;
    border_ = roundedRectPath(
        strip.adjusted(inset, inset, -inset, -inset),
        {.bottomRight = kCornerRadius - inset, .bottomLeft = kCornerRadius - inset});
    buttons_->setGeometry(windowButtonsRect(width()));
}

void TitleStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border_);
}

}  // namespace zephron
