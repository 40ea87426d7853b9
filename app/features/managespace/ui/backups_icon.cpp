#include "features/managespace/ui/backups_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "constants.h"
#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr qreal kStroke = 2.5;
constexpr qreal kRadius = 11;
// The arc leaves a gap at the upper left, where the arrow's head sits.
constexpr int kArcStartDegrees = 150;
constexpr int kArcSpanDegrees = 300;
constexpr qreal kHeadLength = 6;

}  // namespace

BackupsIcon::BackupsIcon(QWidget* parent) : SplashButton(QStringLiteral("Backups"), parent) {
    setFixedSize(kSize);
}

void BackupsIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF dial(centre - QPointF(kRadius, kRadius), QSizeF(2 * kRadius, 2 * kRadius));
    QPen pen(bright_green, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawArc(dial, -kArcStartDegrees * 16, -kArcSpanDegrees * 16);

    // The arrow's head at the arc's start, pointing back round the dial.
    QPainterPath arc;
    arc.arcMoveTo(dial, -kArcStartDegrees);
    const QPointF tip = arc.currentPosition();
    painter.drawLine(tip, tip + QPointF(0, -kHeadLength));
    painter.drawLine(tip, tip + QPointF(kHeadLength, 0));

    // The hands: ten past the hour.
    painter.drawLine(centre, centre + QPointF(0, -kRadius * 0.6));
    painter.drawLine(centre, centre + QPointF(kRadius * 0.45, kRadius * 0.25));

    QPainterPath shape;
    shape.addEllipse(QRectF(rect()));
    splash().paint(painter, shape);
    if (showsFocus(*this)) paintFocusOutline(painter, rect());
}

}  // namespace zephron
