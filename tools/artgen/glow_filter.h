#pragma once
// Softening for glows: three box blurs per axis, which comes close to a Gaussian blur at a
// fraction of its cost. Pixels beyond the edges count as transparent.

#include <QImage>

namespace artgen {

// Blurs an ARGB32_Premultiplied image in place; `radius` is in pixels.
void blurInPlace(QImage& image, int radius);

}  // namespace artgen
