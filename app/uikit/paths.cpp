/*
 * Builds closed outlines as painter paths with the winding fill rule. Rounded rectangles first get
 * one scale for all four radii, then run clockwise from the top edge; the wedge is a four-point
 * polygon.
 */
#include "uikit/paths.h"

#include <algorithm>

namespace zephron {
namespace {

// The factor (at most 1) that makes every side's two radii fit its length.
qreal fittingScale(const QRectF& rect, const CornerRadii& r) {
    qreal scale = 1;
    const auto fit = [&scale](qreal length, qreal sum) {
        // With a width of 100 and radii 80 and 40, the scale is 100 / 120, giving about 66.7 and
        // 33.3. The second test keeps a zero sum from being a divisor.
        if (sum > length && sum > 0) scale = std::min(scale, length / sum);
    };
    fit(rect.width(), r.topLeft + r.topRight);
    fit(rect.width(), r.bottomLeft + r.bottomRight);
    fit(rect.height(), r.topLeft + r.bottomLeft);
    fit(rect.height(), r.topRight + r.bottomRight);
    return scale;
}

}  // namespace

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    bool first = true;
    for (const QPointF& point : points) {
        // A line without this move would start at the origin.
        if (first) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath roundedRectPath(const QRectF& rect, CornerRadii radii) {
    const qreal scale = fittingScale(rect, radii);
    const qreal tl = radii.topLeft * scale;
    const qreal tr = radii.topRight * scale;
    const qreal br = radii.bottomRight * scale;
    const qreal bl = radii.bottomLeft * scale;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Arc boxes are two radii wide; angles count anticlockwise from three o'clock, so a sweep of
    // -90 turns clockwise.
    if (tr > 0) path.arcTo(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0) path.arcTo(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0) path.arcTo(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0) path.arcTo(rect.left(), rect.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath zephWedge(const QSizeF& size, double factor) {
    const qreal w = size.width();
    const qreal h = size.height();
    // At factor 0.5 the third point lies on the line between its neighbours, leaving a triangle.
    return polygonPath({{0, 0}, {0, h}, {factor * w, factor * h}, {w, 0}});
}

}  // namespace zephron
