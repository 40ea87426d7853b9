#pragma once
// The ten aliens of the progress indicator. Each is one function that builds its geometry; both
// its outline picture and its glowing picture are painted from that same geometry, so the two
// line up exactly.

#include <QPainterPath>
#include <QSizeF>
#include <span>

namespace artgen {

// Figures are drawn in this frame (the indicator's box), standing with their lowest point at
// about y = 300: the indicator never reveals the lowest 45 of the glowing picture.
inline constexpr QSizeF kFigureFrame{280, 350};

struct FigureGeometry {
    QPainterPath body;    // the silhouette: overlapping closed parts, winding fill
    QPainterPath lines;   // inner strokes: folds, cracks, mouths, circuitry
    QPainterPath marks;   // filled markings: stripes, spots, plates
    QPainterPath lights;  // the parts that shine: eyes, cores, stars
};

struct AlienFigure {
    const char* name;  // file name stem, e.g. "heat_blast"
    FigureGeometry (*geometry)();
};

// Every alien of the asset catalogue, in its order.
std::span<const AlienFigure> alienFigures();

}  // namespace artgen
