#include "features/home/ui/quick_reminder_clippers.h"

namespace zephron {

QPainterPath RightClipper::clip(const QSizeF& size) const {
    const qreal width = 0.99 * size.width();
    return roundedRectPath(QRectF(size.width() - width, 0, width, size.height()),
                           {.topRight = 70, .bottomRight = 70});
}

QPainterPath CornerClipper::clip(const QSizeF& size) const {
    const qreal w = size.width();
    const qreal h = size.height();
    // The first two segments go out and back along the slant and enclose nothing.
    return polygonPath({{0, h}, {0.1 * w, 0}, {0, h}, {w, h}, {w, 0}, {0.1 * w, 0}});
}

}  // namespace zephron
