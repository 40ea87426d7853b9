#pragma once
// Clip shapes of the menu's wedges.

#include "uikit/clip_shape.h"

namespace zephron::menu {

// The menu's large wedges: the same wedge as the dial's, with its factor held as a field.
class ZephClipper final : public ClipShape {
  public:
    explicit ZephClipper(double factor = 0.8) : factor(factor) {}
    QPainterPath clip(const QSizeF& size) const override;

    double factor;
};

// The menu's inner wedges: the triangle (0, h), (factor·w, factor·h), (w, 0).
class ZephClipper2 final : public ClipShape {
  public:
    explicit ZephClipper2(double factor = 0.8) : factor(factor) {}
    QPainterPath clip(const QSizeF& size) const override;

    double factor;
};

}  // namespace zephron::menu
