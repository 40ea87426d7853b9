/*
 * Builds cartoon outlines as Qt paths from circles, polygons, splines and mirrored copies. The
 * silhouette class splits what it is given into subpaths and reverses those wound against Qt's
 * ellipse direction, so overlapping parts fill as one area under the winding rule. Limbs are made
 * this way from circles and the bridges between them, while the other builders return plain paths
 * that can be fed into a silhouette. Coordinates follow the screen, with y growing downwards,
 * which decides what left, up and positive area mean here.
 */
#include "shape_kit.h"

#include <QLineF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

// Shoelace sum, whose sign tells the direction of travel. The square (0,0), (10,0), (10,10),
// (0,10) gives +100, which is clockwise on screen; the reverse order gives -100.
double signedArea(const QPolygonF& polygon) {
    double twiceArea = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    return twiceArea / 2;
}

// The direction every closed part is wound in: the one Qt gives ellipses.
bool isCommonWinding(const QPainterPath& subpath) {
    // Measured once from a real ellipse, so the common direction follows what Qt does instead of a
    // fixed sign.
    static const bool ellipsePositive = [] {
        QPainterPath probe;
        probe.addEllipse(QPointF(0, 0), 10, 10);
        return signedArea(probe.toFillPolygon()) > 0;
    }();
    return (signedArea(subpath.toFillPolygon()) > 0) == ellipsePositive;
}

// Splits a path at its move elements, so each piece can be tested and reversed on its own. The
// pieces do not carry over the fill rule of the source.
std::vector<QPainterPath> subpathsOf(const QPainterPath& path) {
    std::vector<QPainterPath> parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
            case QPainterPath::MoveToElement:
                parts.emplace_back(QPointF(element));
                break;
            case QPainterPath::LineToElement:
                parts.back().lineTo(element);
                break;
            case QPainterPath::CurveToElement:
                // Qt stores a cubic as three elements, this one and two data elements, so the
                // index must also step over the two already read here.
                parts.back().cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
                i += 2;
                break;
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    return parts;
}

QPointF unitVector(QPointF from, QPointF to) {
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    // Coinciding points have no direction; a fixed one avoids dividing by zero.
    return length > 0 ? delta / length : QPointF(1, 0);
}

// The quadrilateral joining two circles along their outer tangents.
QPainterPath tangentBridge(const Joint& a, const Joint& b) {
    const QPointF delta = b.at - a.at;
    const double distance = std::hypot(delta.x(), delta.y());
    // One circle lies inside the other, so no outer tangent is needed. The test also catches a
    // distance of zero before the division below, and the empty path adds nothing to a silhouette.
    if (distance <= std::abs(a.radius - b.radius)) return {};
    const QPointF along = delta / distance;
    const QPointF across(-along.y(), along.x());
    // The tangent points lean towards the smaller circle. Radii 10 and 4 at distance 10 give sine
    // 0.6 and cosine 0.8, so each contact direction is 0.8 across and 0.6 along.
    const double sine = (a.radius - b.radius) / distance;
    const double cosine = std::sqrt(1 - sine * sine);
    const QPointF left = across * cosine + along * sine;
    const QPointF right = -across * cosine + along * sine;
    QPainterPath bridge;
    bridge.moveTo(a.at + left * a.radius);
    bridge.lineTo(b.at + left * b.radius);
    bridge.lineTo(b.at + right * b.radius);
    bridge.lineTo(a.at + right * a.radius);
    bridge.closeSubpath();
    return bridge;
}

// Catmull-Rom control points for the segment p1 -> p2.
std::pair<QPointF, QPointF> catmullRomControls(QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    // A sixth of the distance between a point's neighbours sets each handle. For x values 0, 6,
    // 12, 18 the handles of the middle segment fall at 8 and 10, and adjoining segments share a
    // tangent at their common point.
    return {p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0};
}

}  // namespace

QPainterPath circle(QPointF centre, double radius) { return ellipse(centre, radius, radius); }

QPainterPath ellipse(QPointF centre, double radiusX, double radiusY, double angleDegrees) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), radiusX, radiusY);
    QTransform place;
    // Qt applies the last call first, so the shape turns about its own centre at the origin and is
    // then moved into place.
    place.translate(centre.x(), centre.y());
    place.rotate(angleDegrees);
    return place.map(path);
}

QPainterPath roundedPolygon(const std::vector<QPointF>& corners, double cornerRadius) {
    QPainterPath path;
    const std::size_t count = corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF& previous = corners[(i + count - 1) % count];
        const QPointF& corner = corners[i];
        const QPointF& next = corners[(i + 1) % count];
        const double inLength = QLineF(previous, corner).length();
        const double outLength = QLineF(corner, next).length();
        // Half of each adjoining edge is the limit, so the cuts at its two ends cannot overlap. A
        // 20 pixel edge with a radius of 14 is cut by 10 at most. A radius of 0 leaves the corner
        // sharp.
        const double cut = std::min({cornerRadius, inLength / 2, outLength / 2});
        const QPointF entry = corner + unitVector(corner, previous) * cut;
        const QPointF exit = corner + unitVector(corner, next) * cut;
        if (i == 0) {
            path.moveTo(entry);
        } else {
            path.lineTo(entry);
        }
        path.quadTo(corner, exit);
    }
    path.closeSubpath();
    return path;
}

QPainterPath smoothLoop(const std::vector<QPointF>& points) {
    QPainterPath path;
    const std::size_t count = points.size();
    // Needs at least one point, as do the two open strokes below. The wrapped indices then make
    // the curve run smoothly through the starting point too.
    path.moveTo(points.front());
    for (std::size_t i = 0; i < count; ++i) {
        const auto [c1, c2] = catmullRomControls(points[(i + count - 1) % count], points[i],
                                                 points[(i + 1) % count], points[(i + 2) % count]);
        path.cubicTo(c1, c2, points[(i + 1) % count]);
    }
    path.closeSubpath();
    return path;
}

QPainterPath smoothStroke(const std::vector<QPointF>& points) {
    QPainterPath path;
    const std::size_t count = points.size();
    path.moveTo(points.front());
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // An open stroke has no neighbour beyond its ends, so the end point itself stands in for
        // the missing one.
        const QPointF before = i == 0 ? points[0] : points[i - 1];
        const QPointF after = i + 2 < count ? points[i + 2] : points[count - 1];
        const auto [c1, c2] = catmullRomControls(before, points[i], points[i + 1], after);
        path.cubicTo(c1, c2, points[i + 1]);
    }
    return path;
}

QPainterPath polyline(const std::vector<QPointF>& points) {
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    return path;
}

QPainterPath limb(const std::vector<Joint>& joints) {
    // A single joint gives just a circle and no joints an empty path. The result still holds the
    // overlapping pieces, so stroking it shows the inner edges unless it goes through contour()
    // first.
    Silhouette tube;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        tube.add(circle(joints[i].at, joints[i].radius));
        if (i + 1 < joints.size()) tube.add(tangentBridge(joints[i], joints[i + 1]));
    }
    return tube.path();
}

QPainterPath spike(QPointF base, double halfWidth, QPointF tip, double bend) {
    const QPointF along = unitVector(base, tip);
    const QPointF left(along.y(), -along.x());
    // With no bend, each control point falls on the straight line from a base corner to the tip,
    // so the sides are straight. A bend of 8 moves the controls by 8 and the middle of each side
    // by 4.
    const QPointF middle = (base + tip) / 2 + left * bend;
    QPainterPath path;
    path.moveTo(base + left * halfWidth);
    path.quadTo(middle + left * (halfWidth * 0.5), tip);
    path.quadTo(middle - left * (halfWidth * 0.5), base - left * halfWidth);
    path.closeSubpath();
    return path;
}

QPainterPath lens(QPointF centre, double halfLength, double halfHeight, double angleDegrees) {
    QPainterPath path;
    path.moveTo(-halfLength, 0);
    // A quadratic curve reaches only half way to its control point, hence the factor 2: a half
    // height of 6 puts the control at 12 and the crest at 6.
    path.quadTo(0, -2 * halfHeight, halfLength, 0);
    path.quadTo(0, 2 * halfHeight, -halfLength, 0);
    path.closeSubpath();
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.rotate(angleDegrees);
    return place.map(path);
}

QPainterPath star(QPointF centre, int points, double outerRadius, double innerRadius) {
    std::vector<QPointF> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between the two radii, starting straight up at minus a quarter turn.
        // Five rays make ten corners, 36 degrees apart.
        const double angle = std::numbers::pi * i / points - std::numbers::pi / 2;
        const double radius = i % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
    return roundedPolygon(corners);
}

QPainterPath mirrored(const QPainterPath& path, double axisX) {
    // Maps x to 2 * axisX - x, so with the axis at 250 a point at 200 lands on 300. A reflection
    // also flips the winding, which is why each part is reversed below.
    const QTransform flip(-1, 0, 0, 1, 2 * axisX, 0);
    QPainterPath reflected;
    for (const QPainterPath& part : subpathsOf(flip.map(path)))
        reflected.addPath(part.toReversed());
    return reflected;
}

QPainterPath withMirror(const QPainterPath& path, double axisX) {
    QPainterPath both = path;
    both.addPath(mirrored(path, axisX));
    return both;
}

QPainterPath contour(const QPainterPath& part) {
    QPainterPath pieces = part;
    // Under the odd-even rule, areas covered twice would count as holes and leave their edges in
    // the simplified result.
    pieces.setFillRule(Qt::WindingFill);
    return pieces.simplified();
}

Silhouette& Silhouette::add(const QPainterPath& part) {
    for (const QPainterPath& subpath : subpathsOf(part)) {
        // The direction is decided per subpath, since one part may hold pieces wound both ways,
        // and opposite windings would cancel where they overlap.
        path_.addPath(isCommonWinding(subpath) ? subpath : subpath.toReversed());
    }
    return *this;
}

Silhouette& Silhouette::addMirrored(const QPainterPath& part, double axisX) {
    return add(withMirror(part, axisX));
}

}  // namespace artgen
