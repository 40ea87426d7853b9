/*
 * Builds the triangle from the box's size; height 100 puts its tip at y 86.
 */
#include "uikit/clip_bottom.h"

namespace zephron {

QPainterPath ClipBottom::clip(const QSizeF& size) const {
    const qreal w = size.width();
    const qreal h = size.height();
    return polygonPath({{w, h}, {0, h}, {0, h - 0.14 * h}});
}

}  // namespace zephron
