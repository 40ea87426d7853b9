#pragma once
// Building blocks for cartoon shapes. Every closed shape comes out wound the same way, so that
// overlapping parts gathered into one path with the winding fill rule read as their union
// (no boolean operations needed, curves stay curves).

#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace artgen {

// A ball joint of a limb: where it is and how thick the limb is there.
struct Joint {
    QPointF at;
    double radius;
};

QPainterPath circle(QPointF centre, double radius);
QPainterPath ellipse(QPointF centre, double radiusX, double radiusY, double angleDegrees = 0);

// A straight-edged polygon whose corners are rounded off by up to `cornerRadius`.
QPainterPath roundedPolygon(const std::vector<QPointF>& corners, double cornerRadius = 0);

// A smooth closed loop through the points (Catmull-Rom).
QPainterPath smoothLoop(const std::vector<QPointF>& points);

// A smooth open stroke through the points (Catmull-Rom), for lines inside a figure.
QPainterPath smoothStroke(const std::vector<QPointF>& points);

// A chain of straight segments, for lines inside a figure.
QPainterPath polyline(const std::vector<QPointF>& points);

// A tapered tube through the joints, with rounded ends: arms, legs, tails, stalks.
QPainterPath limb(const std::vector<Joint>& joints);

// A curved tapering spike from a base of half-width `halfWidth` to a sharp tip; `bend` pushes the
// middle sideways (positive to the left of the base-to-tip direction). Horns, flames, claws, fins.
QPainterPath spike(QPointF base, double halfWidth, QPointF tip, double bend = 0);

// A lens shape (pointed at both ends) turned by `angleDegrees`: eyes, visors, seeds.
QPainterPath lens(QPointF centre, double halfLength, double halfHeight, double angleDegrees = 0);

// A star with `points` rays between the two radii; the first ray points up.
QPainterPath star(QPointF centre, int points, double outerRadius, double innerRadius);

// The path reflected across the vertical line x = axisX, wound like the original.
QPainterPath mirrored(const QPainterPath& path, double axisX);

// The path together with its reflection across x = axisX, for symmetric parts.
QPainterPath withMirror(const QPainterPath& path, double axisX);

// The outer edge of a part built from overlapping pieces (a limb, say), to draw where the part
// lies over the rest of the body.
QPainterPath contour(const QPainterPath& part);

// Union of shapes: gathers closed parts, each rewound to the common direction.
class Silhouette {
  public:
    Silhouette& add(const QPainterPath& part);
    Silhouette& addMirrored(const QPainterPath& part, double axisX);
    const QPainterPath& path() const { return path_; }

  private:
    QPainterPath path_ = [] {
        QPainterPath empty;
        empty.setFillRule(Qt::WindingFill);
        return empty;
    }();
};

}  // namespace artgen
