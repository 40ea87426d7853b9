#include "features/menu/ui/menu_clippers.h"

#include "uikit/paths.h"

namespace zephron::menu {

QPainterPath ZephClipper::clip(const QSizeF& size) const { return zephWedge(size, factor); }

QPainterPath ZephClipper2::clip(const QSizeF& size) const {
    const qreal w = size.width();
    const qreal h = size.height();
    // The path starts down the left edge and comes back along it, which encloses nothing.
    return polygonPath({{0, 0}, {0, h}, {factor * w, factor * h}, {w, 0}, {0, h}});
}

}  // namespace zephron::menu
