/*
 * Builds both symbols from fractions of the box's height, so they scale with the entry's icon
 * size. They share one exclamation mark, which is cut out of the filled triangle but painted
 * inside the outlined octagon. The painter's state is saved and restored around the drawing, so
 * the caller's pen, brush and hints survive.
 */
#include "features/home/ui/notification_icons.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "uikit/paths.h"

namespace zephron {
namespace {

// The exclamation mark of a symbol whose box is `box`: a bar and a dot on the vertical centre
// line, between the fractions `top` and `bottom` of the box's height.
QPainterPath exclamationMark(const QRectF& box, qreal top, qreal bottom) {
    const qreal s = box.height();
    const qreal barWidth = s * 0.12;
    const qreal x = box.center().x() - barWidth / 2;
    const qreal dotTop = box.top() + s * (bottom - 0.13);
    QPainterPath mark;
    // With a height of 100, top 0.36 and bottom 0.88, the bar runs from 36 to 69 and the dot from
    // 75 to 87, leaving a gap of 6 between them.
    mark.addRect(QRectF(x, box.top() + s * top, barWidth, dotTop - box.top() - s * (top + 0.06)));
    mark.addRect(QRectF(x, dotTop, barWidth, barWidth));
    return mark;
}

}  // namespace

void paintAlertSymbol(QPainter& painter, const QRectF& box, const QColor& colour) {
    const QPainterPath triangle = polygonPath({{box.center().x(), box.top() + box.height() * 0.06},
                                               {box.right(), box.bottom() - box.height() * 0.06},
                                               {box.left(), box.bottom() - box.height() * 0.06}});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle.subtracted(exclamationMark(box, 0.36, 0.88)), colour);
    painter.restore();
}

void paintDangerSymbol(QPainter& painter, const QRectF& box, const QColor& colour) {
    const qreal lineWidth = box.height() * 0.1;
    const QPointF centre = box.center();
    // The pen straddles the path, so half its width is taken off: a height of 20 gives a line of 2
    // and a radius of 9.
    const qreal radius = box.height() / 2 - lineWidth / 2;
    QPainterPath octagon;
    for (int corner = 0; corner < 8; ++corner) {
        // Starting an eighth of pi off the axis gives the octagon flat sides at top, bottom, left
        // and right.
        const qreal angle = std::numbers::pi / 8 + corner * std::numbers::pi / 4;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        if (corner == 0) {
            octagon.moveTo(point);
        } else {
            octagon.lineTo(point);
        }
    }
    // Closing the path gives the first corner a mitred join like the others instead of two loose
    // line ends.
    octagon.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(octagon);
    painter.fillPath(exclamationMark(box, 0.24, 0.80), colour);
    painter.restore();
}

}  // namespace zephron
