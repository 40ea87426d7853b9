#pragma once
// Clip shape of the dial's face, shared in form with the menu's large wedges.

#include "shell/clip_shape.h"

namespace zephron {

// A convex wedge over the upper-left half of the box reaching out to (factor·w, factor·h):
// (0, 0), (0, h), (factor·w, factor·h), (w, 0).
QPainterPath zephWedge(const QSizeF& size, double factor);

// The two wedges of the dial's face, with the factor 0.8.
class ZephClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

}  // namespace zephron
