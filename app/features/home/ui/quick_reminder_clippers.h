#pragma once
// Clip shapes of the quick reminder: its panel and its information strip.

#include "shell/clip_shape.h"

namespace zephron {

// The right 99 % of the box with its right corners rounded (radius 70).
class RightClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

// The box with its left end slanted: (0, h), (w, h), (w, 0), (0.1·w, 0).
class CornerClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

}  // namespace zephron
