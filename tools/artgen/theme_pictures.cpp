/*
 * Paints three small pictures, each on its own transparent canvas with fixed pixel coordinates: a
 * radial glow, a watch in profile and a back icon. The last two lay a blurred glow first and then
 * draw the crisp shapes over it, from back to front. Order matters throughout, because later
 * shapes cover the inner half of earlier outlines and parts of the shapes behind them.
 */
#include "theme_pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "neon_ink.h"
#include "shape_kit.h"
#include "theme_colours.h"

namespace artgen {
namespace {

// Opacity stops of a bell-shaped falloff that reaches zero at the rim.
void addBellStops(QRadialGradient& gradient, const QColor& colour, double peakAlpha,
                  double steepness) {
    constexpr int kStops = 16;
    for (int i = 0; i <= kStops; ++i) {
        const double t = static_cast<double>(i) / kStops;
        // The exponential shapes the bell and the last factor brings it to exactly zero at t = 1,
        // so no edge shows. With a peak of 0.55 and a steepness of 2.2, the alpha at t = 0.5 is
        // about 0.31.
        const double alpha = peakAlpha * std::exp(-steepness * t * t) * (1 - std::pow(t, 6));
        gradient.setColorAt(t, withAlpha(colour, alpha));
    }
}

QPainterPath strapShape() {
    QPainterPath strap;
    strap.moveTo(0, 88);
    strap.cubicTo(90, 80, 270, 80, 360, 88);
    // The lower edge is the upper one shifted down by 28 and run backwards, which keeps the strap
    // equally thick along its length.
    strap.lineTo(360, 116);
    strap.cubicTo(270, 108, 90, 108, 0, 116);
    strap.closeSubpath();
    return strap;
}

QPainterPath domeShape() {
    QPainterPath dome;
    dome.moveTo(92, 40);
    // The controls at y = 8 lift the crest only to y = 16; the glass gradient and the glint are
    // placed to fit that height.
    dome.cubicTo(120, 8, 240, 8, 268, 40);
    dome.closeSubpath();
    return dome;
}

}  // namespace

QImage paintGreenGlow() {
    QImage picture = transparentCanvas({350, 400});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(175, 200);
    // One unit now spans half the canvas in each direction, so a round gradient of radius 1
    // becomes an ellipse that touches all four edges.
    painter.scale(175, 200);
    QRadialGradient halo(0, 0, 1);
    addBellStops(halo, bright_green(), 0.55, 2.2);
    painter.fillRect(QRectF(-1, -1, 2, 2), halo);
    // Beyond its radius a gradient keeps its last stop, which is fully transparent here, so
    // filling the whole square adds nothing outside the core.
    QRadialGradient core(0, 0, 0.45);
    addBellStops(core, mint(), 0.35, 3.0);
    painter.fillRect(QRectF(-1, -1, 2, 2), core);
    return picture;
}

QImage paintWatchSideView() {
    QImage picture = transparentCanvas({360, 120});
    const QPainterPath strap = strapShape();
    const QPainterPath caseBody = roundedPolygon({{70, 92}, {84, 50}, {276, 50}, {290, 92}}, 10);
    const QPainterPath bezel = roundedPolygon({{80, 56}, {86, 36}, {274, 36}, {280, 56}}, 6);
    const QPainterPath dome = domeShape();
    const QPainterPath crown = roundedPolygon({{286, 60}, {304, 60}, {304, 80}, {286, 80}}, 4);

    // Laid down before the painter below opens, since a QImage takes one active painter at a time,
    // and so that the solid parts cover the glow.
    paintGlow(picture, {}, 12, 0.9,
              [&](QPainter& painter) { painter.fillPath(dome, bright_green()); });
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.fillPath(strap, shadow_green());
    painter.strokePath(strap, roundPen(green(), 3));
    painter.setPen(QPen(withAlpha(bright_green(), 0.55), 1.5, Qt::DashLine, Qt::RoundCap));
    painter.drawPath(smoothStroke({{0, 102}, {90, 95}, {270, 95}, {360, 102}}));
    for (double x : {28.0, 56.0, 304.0, 332.0}) {
        painter.strokePath(polyline({{x, 86}, {x, 112}}), roundPen(withAlpha(green(), 0.8), 2));
    }

    // The outline is centred on the edge and the fill then hides its inner half, so a 6 pixel pen
    // shows 3 pixels outside. The case, bezel and dome use the same order.
    painter.strokePath(crown, roundPen(green(), 6));
    painter.fillPath(crown, deep_green());
    for (double y : {65.0, 70.0, 75.0})
        painter.strokePath(polyline({{290, y}, {300, y}}), roundPen(bright_green(), 1.5));

    QLinearGradient metal(0, 50, 0, 92);
    metal.setColorAt(0, QColor::fromRgba(0xFF525252));
    metal.setColorAt(0.35, QColor::fromRgba(0xFF1C1C1C));
    metal.setColorAt(1, QColor::fromRgba(0xFF0A0A0A));
    painter.strokePath(caseBody, roundPen(green(), 8));
    painter.fillPath(caseBody, metal);
    painter.strokePath(polyline({{92, 74}, {268, 74}}), roundPen(withAlpha(green(), 0.7), 2));

    painter.strokePath(bezel, roundPen(bright_green(), 6));
    painter.fillPath(bezel, void_black());
    for (int notch = 0; notch < 15; ++notch) {
        // Notches run from x = 96 to 264. Numbers 0, 7 and 14 are bright, at 96, 180 and 264,
        // which marks both ends and the middle of the picture.
        const double x = 96 + notch * 12;
        painter.strokePath(polyline({{x, 41}, {x, 51}}),
                           roundPen(notch % 7 == 0 ? bright_green() : green(), 2.5));
    }

    QLinearGradient glass(0, 12, 0, 40);
    glass.setColorAt(0, mint());
    glass.setColorAt(1, green());
    // Painted after the bezel because the dome's base at y = 40 reaches below the bezel's top edge
    // at y = 36.
    painter.strokePath(dome, roundPen(bright_green(), 4));
    painter.fillPath(dome, glass);
    painter.strokePath(smoothStroke({{120, 26}, {160, 17}, {204, 17}}),
                       roundPen(withAlpha(hot_white(), 0.85), 3.5));
    return picture;
}

QImage paintBackIcon() {
    QImage picture = transparentCanvas({70, 70});
    const QPainterPath ring = circle({35, 35}, 25);
    QPainterPath arrow = polyline({{47, 35}, {22, 35}});
    arrow.addPath(polyline({{32, 24}, {21, 35}, {32, 46}}));
    paintGlow(picture, {}, 4, 1.0, [&](QPainter& painter) {
        // This ring reaches 27 pixels from the centre, leaving 8 on each side for the blur to fade
        // within the 70 pixel picture.
        painter.strokePath(ring, roundPen(bright_green(), 4));
        painter.strokePath(arrow, roundPen(bright_green(), 7));
    });
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mostly opaque disc darkens the glow inside the ring, so the arrow stands out while the
    // glow outside stays.
    painter.fillPath(ring, withAlpha(void_black(), 0.7));
    painter.strokePath(ring, roundPen(green(), 5));
    // A narrow bright line over the wider green one leaves 1.5 pixels of darker green on either
    // side, like a lit tube.
    painter.strokePath(ring, roundPen(bright_green(), 2));
    painter.strokePath(arrow, roundPen(bright_green(), 6));
    painter.strokePath(arrow, roundPen(withAlpha(hot_white(), 0.6), 2));
    return picture;
}

}  // namespace artgen
