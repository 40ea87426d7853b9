#pragma once
// A shape that screens cut boxes, pictures and panels with. The clip is worked out from the
// size of the box it clips and whatever the shape holds.

#include <QPainterPath>
#include <QSizeF>

#include "uikit/paths.h"

namespace zephron {

class ClipShape {
  public:
    virtual ~ClipShape() = default;

    // The clip in the box's own coordinates: origin top-left, x right, y down. Paths are filled
    // with the non-zero rule.
    virtual QPainterPath clip(const QSizeF& size) const = 0;
};

}  // namespace zephron
