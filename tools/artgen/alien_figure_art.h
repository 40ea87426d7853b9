#pragma once
// The two pictures of an alien: its outline (empty, waiting to be filled) and its glowing
// filled form. Both come from the same geometry at twice the frame's size.

#include <QImage>

#include "alien_figures.h"

namespace artgen {

inline constexpr int kFigurePixelScale = 2;

// The alien's contour in bright green over a faint dark body, on transparency.
QImage paintFigureOutline(const FigureGeometry& figure);

// The same silhouette filled with light and wrapped in a green halo, on transparency.
QImage paintFigureGlow(const FigureGeometry& figure);

}  // namespace artgen
