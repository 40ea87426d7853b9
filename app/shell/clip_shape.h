#pragma once
// A shape that screens cut boxes, pictures and panels with. The clip is worked out from the
// size of the box it clips; a widget keeps the path it got for its current size and asks for a
// new one when its size changes, or when a replacing shape says the clip differs.

#include <QPainterPath>
#include <QSizeF>

#include "shell/paths.h"

namespace zephron {

class ClipShape {
  public:
    virtual ~ClipShape() = default;

    // The clip in the box's own coordinates: origin top-left, x right, y down. Paths are filled
    // with the non-zero rule.
    virtual QPainterPath clip(const QSizeF& size) const = 0;

    // Whether this shape, replacing `previous` on the same box, needs the clip worked out again.
    // Shapes that depend on the size alone never do.
    virtual bool shouldReclip(const ClipShape& /*previous*/) const { return false; }
};

}  // namespace zephron
