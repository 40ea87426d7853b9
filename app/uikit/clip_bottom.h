#pragma once
// The clip shape shared by the home page's tag rows and the manage-space lists.

#include "uikit/clip_shape.h"

namespace zephron {

// A thin triangle along the bottom edge: 14 % of the height tall at the left end, running out
// to a point at the bottom-right corner. Cuts the outline under each tag row of the home page,
// and the manage-space list entries.
class ClipBottom final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

}  // namespace zephron
