#pragma once
// Clip shapes of the home page: the wedge under each tag row and the quote card's cut.

#include "shell/clip_shape.h"

namespace zephron {

// A thin triangle along the bottom edge: 14 % of the height tall at the left end, running out
// to a point at the bottom-right corner. Also cuts the manage-space list entries.
class ClipBottom final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

// The left 98 % of the box.
class LeftClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

}  // namespace zephron
