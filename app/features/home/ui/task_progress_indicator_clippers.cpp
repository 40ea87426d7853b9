/*
 * Builds the clip path that uncovers the glow picture from below in proportion to `fraction`.
 */
#include "features/home/ui/task_progress_indicator_clippers.h"

namespace zephron {

QPainterPath PercentClipper::clip(const QSizeF& size) const {
    const qreal h = size.height();
    QPainterPath path;
    path.addRect(0, h - h * fraction - 45, size.width(), h * fraction);
    return path;
}

}  // namespace zephron
