#pragma once
// Painting helpers shared by every picture: transparent layers, soft glows and outlines that
// follow only the outside of a shape made of overlapping parts.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <functional>

namespace artgen {

using PaintStep = std::function<void(QPainter&)>;

// A fully transparent picture of the given size.
QImage transparentCanvas(QSize size);

// A pen with round ends and joins, for clean cartoon strokes.
QPen roundPen(const QColor& colour, double width);

// Runs `paint` with antialiasing and the given transform on a transparent layer of `size`.
QImage paintedLayer(QSize size, const QTransform& transform, const PaintStep& paint);

// Lays `layer` over `target` (same size) with the given opacity.
void layOver(QImage& target, const QImage& layer, double opacity = 1.0);

// A soft glow: `paint` runs on a layer that is blurred by `blurRadius` pixels and laid over
// `target` with `opacity`.
void paintGlow(QImage& target, const QTransform& transform, int blurRadius, double opacity,
               const PaintStep& paint);

// A layer holding the band of `width` just outside `shape`'s filled area. Lines where the
// shape's parts overlap stay hidden, so a figure built from parts gets one clean contour.
QImage outerOutlineLayer(QSize size, const QTransform& transform, const QPainterPath& shape,
                         const QBrush& ink, double width);

}  // namespace artgen
