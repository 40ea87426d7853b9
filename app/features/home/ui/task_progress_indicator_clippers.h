#pragma once
// Clip shape of the progress indicator's glow picture.

#include "shell/clip_shape.h"

namespace zephron {

// A full-width band of height h·fraction whose bottom edge lies 45 above the box's bottom, so
// the glow fills the alien's outline from below as tasks get done.
class PercentClipper final : public ClipShape {
  public:
    explicit PercentClipper(double fraction) : fraction(fraction) {}

    QPainterPath clip(const QSizeF& size) const override;
    // The fraction changes from build to build, so a replacing shape always reclips.
    bool shouldReclip(const ClipShape& /*previous*/) const override { return true; }

    double fraction;
};

}  // namespace zephron
