/*
 * Glows and outlines are painted on a transparent layer of their own and then laid over the
 * target, so blurring or erasing never touches what is already there.
 */
#include "neon_ink.h"

#include "glow_filter.h"

namespace artgen {

QImage transparentCanvas(QSize size) {
    // QImage leaves new pixels uninitialised, so the fill is required. blurInPlace() asserts this
    // format.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QPen roundPen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage paintedLayer(QSize size, const QTransform& transform, const PaintStep& paint) {
    QImage layer = transparentCanvas(size);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    paint(painter);
    return layer;
}

void layOver(QImage& target, const QImage& layer, double opacity) {
    QPainter painter(&target);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, layer);
}

// The blur radius is in target pixels and is not scaled by `transform`. The target must have no
// active painter, as layOver() opens one.
void paintGlow(QImage& target, const QTransform& transform, int blurRadius, double opacity,
               const PaintStep& paint) {
    QImage layer = paintedLayer(target.size(), transform, paint);
    blurInPlace(layer, blurRadius);
    layOver(target, layer, opacity);
}

QImage outerOutlineLayer(QSize size, const QTransform& transform, const QPainterPath& shape,
                         const QBrush& ink, double width) {
    return paintedLayer(size, transform, [&](QPainter& painter) {
        // The stroke straddles the edge: width 3 is drawn 6 wide, and erasing the shape's inside
        // leaves the outer 3.
        painter.strokePath(shape, QPen(ink, 2 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillPath(shape, Qt::black);
    });
}

}  // namespace artgen
