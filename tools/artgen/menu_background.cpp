/*
 * Builds the backdrop in layers: a radial light with a dot grid, a blurred glow, the crisp lines
 * over it, then a darkened rim. The circuit paths are grown once and used by both the glow and the
 * crisp pass, so the two line up. Each pass opens its own painter on the picture, and the previous
 * one must have ended by then.
 */
#include "menu_background.h"

#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "neon_ink.h"
#include "seeded_random.h"
#include "shape_kit.h"
#include "theme_colours.h"

namespace artgen {
namespace {

constexpr QPointF kCentre{kBackgroundWidth / 2.0, kBackgroundHeight / 2.0};
constexpr std::uint32_t kCircuitSeed = 2024;
constexpr int kTraceCount = 84;
constexpr double kTraceStart = 470;  // circuits leave from just outside the outermost dial ring

// Since y grows downwards, angles turn clockwise on screen: 90 degrees at radius 100 gives (960,
// 640), below the centre.
QPointF onCircle(double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return kCentre + QPointF(std::cos(radians), std::sin(radians)) * radius;
}

// Circuit traces: runs of straight segments turning by 45 degrees, ending in round pads.
struct Circuitry {
    QPainterPath traces;
    QPainterPath pads;
    QPainterPath vias;
};

// The fixed seed makes the circuitry repeatable. The draws form one sequence, so adding, removing
// or reordering a random call changes every trace after it.
Circuitry growCircuitry() {
    SeededRandom random(kCircuitSeed);
    Circuitry circuitry;
    for (int i = 0; i < kTraceCount; ++i) {
        // Traces are spaced 360 / 84, about 4.3 degrees, apart. A jitter of 1.5 either way leaves
        // at least 1.2 between neighbours, so their starts keep their order.
        const double degrees = 360.0 * i / kTraceCount + random.between(-1.5, 1.5);
        const double start = kTraceStart + random.between(0, 60);
        QPointF point = onCircle(start, degrees);
        // Head outwards along the nearest of the eight compass directions.
        int heading = static_cast<int>(std::lround(degrees / 45)) % 8;
        // The final % 8 folds the top of the circle back: 357 degrees rounds to 8, which becomes
        // heading 0.
        QPainterPath trace(point);
        circuitry.vias.addPath(circle(point, 3.5));
        const int segments = 2 + random.below(4);
        for (int segment = 0; segment < segments; ++segment) {
            const double angle = heading * 45 * std::numbers::pi / 180;
            point += QPointF(std::cos(angle), std::sin(angle)) * random.between(50, 220);
            trace.lineTo(point);
            // Adding 8 first keeps the left operand of % positive: a turn down from heading 0
            // gives (0 + 8 - 1) % 8 = 7, not -1.
            heading = (heading + 8 + (random.chance(0.5) ? 1 : -1)) % 8;
        }
        circuitry.traces.addPath(trace);
        // After the loop `point` is the trace's last corner, so the pad sits on its end.
        circuitry.pads.addPath(circle(point, random.between(5, 9)));
    }
    return circuitry;
}

void paintDialRings(QPainter& painter) {
    // drawEllipse fills with the current brush, so a brush left by the caller would cover the
    // dial.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(withAlpha(green(), 0.55), 2));
    painter.drawEllipse(kCentre, 400, 400);
    painter.setPen(roundPen(withAlpha(green(), 0.35), 1.5));
    painter.drawEllipse(kCentre, 470, 470);
    for (int tick = 0; tick < 120; ++tick) {
        const double degrees = tick * 3;
        // Ticks stand 3 degrees apart, so every tenth, the longer and brighter one, marks 30
        // degrees.
        const double inner = tick % 10 == 0 ? 410 : 416;
        painter.setPen(roundPen(withAlpha(tick % 10 == 0 ? bright_green() : green(), 0.6),
                                tick % 10 == 0 ? 3 : 1.5));
        painter.drawLine(onCircle(inner, degrees), onCircle(426, degrees));
    }
    // Arcs of a heads-up ring, thicker on the diagonals.
    for (int arc = 0; arc < 8; ++arc) {
        const double from = arc * 45 + 8;
        QPainterPath band;
        // Qt measures arc angles anticlockwise, hence the minus signs to match onCircle(). Arc 0
        // covers 8 to 37 degrees and arc 1 covers 53 to 82, leaving gaps of 16.
        band.arcMoveTo(QRectF(kCentre - QPointF(445, 445), QSizeF(890, 890)), -from);
        band.arcTo(QRectF(kCentre - QPointF(445, 445), QSizeF(890, 890)), -from, -29);
        painter.strokePath(band, QPen(withAlpha(green(), 0.45), arc % 2 == 0 ? 10 : 4,
                                      Qt::SolidLine, Qt::FlatCap));
    }
}

void paintDotGrid(QPainter& painter) {
    constexpr int kSpacing = 32;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(green(), 0.16));
    for (int y = kSpacing / 2; y < kBackgroundHeight; y += kSpacing) {
        for (int x = kSpacing / 2; x < kBackgroundWidth; x += kSpacing)
            painter.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }
}

}  // namespace

QImage paintMenuBackground() {
    QImage picture(kBackgroundWidth, kBackgroundHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(void_black());
    const Circuitry circuitry = growCircuitry();
    {
        // This scope ends the painter before paintGlow() opens another on the same image, which
        // allows one at a time.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient centreLight(kCentre, 900);
        centreLight.setColorAt(0, deep_green());
        centreLight.setColorAt(0.55, shadow_green());
        centreLight.setColorAt(1, void_black());
        painter.fillRect(picture.rect(), centreLight);
        paintDotGrid(painter);
    }
    paintGlow(picture, {}, 6, 0.9, [&](QPainter& painter) {
        painter.strokePath(circuitry.traces, roundPen(bright_green(), 4));
        painter.fillPath(circuitry.pads, bright_green());
        paintDialRings(painter);
    });
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(circuitry.traces, roundPen(withAlpha(green(), 0.8), 2.5));
        painter.fillPath(circuitry.vias, green());
        painter.strokePath(circuitry.pads, roundPen(bright_green(), 2.5));
        // Filling after stroking hides the trace's end and the inner half of the pad's 2.5 stroke,
        // leaving a hollow ring.
        painter.fillPath(circuitry.pads, void_black());
        paintDialRings(painter);
        // Darken the rim so the eye settles on the dial.
        QRadialGradient vignette(kCentre, 1150);
        // Darkening starts 0.45 × 1150 = 517 pixels out, beyond the outermost ring at 470, so the
        // dial keeps its full brightness.
        vignette.setColorAt(0.45, withAlpha(void_black(), 0));
        vignette.setColorAt(1, withAlpha(void_black(), 0.85));
        painter.fillRect(picture.rect(), vignette);
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace artgen
