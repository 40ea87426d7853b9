/*
 * Builds a wedge path scaled to a box, which ZephClipper uses with its tip at 0.8 of both sides.
 */
#include "features/home/ui/zephron_clippers.h"

namespace zephron {

QPainterPath zephWedge(const QSizeF& size, double factor) {
    const qreal w = size.width();
    const qreal h = size.height();
    return polygonPath({{0, 0}, {0, h}, {factor * w, factor * h}, {w, 0}});
}

QPainterPath ZephClipper::clip(const QSizeF& size) const {
    return zephWedge(size, 0.8);
}

}  // namespace zephron
