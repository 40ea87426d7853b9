#include "features/home/ui/quote_card.h"

#include <QPainter>
#include <QPainterPathStroker>

#include "constants.h"
#include "features/home/ui/home_clippers.h"

namespace zephron {
namespace {

constexpr qreal kBorderWidth = 0.5;
constexpr qreal kBottomLeftRadius = 80;

}  // namespace

QuoteCard::QuoteCard(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Quote"));
}

void QuoteCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal inset = kBorderWidth / 2;
    const QPainterPath outline =
        roundedRectPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                        {.bottomLeft = kBottomLeftRadius - inset});
    QPainterPathStroker stroker;
    stroker.setWidth(kBorderWidth);
    // Cutting the path itself keeps the clip's edges smooth.
    border_ = stroker.createStroke(outline).intersected(LeftClipper().clip(QSizeF(size())));
}

void QuoteCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(border_, green);
}

}  // namespace zephron
