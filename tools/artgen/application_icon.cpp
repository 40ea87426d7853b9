#include "application_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "neon_ink.h"
#include "shape_kit.h"
#include "theme_colours.h"

namespace artgen {
namespace {

// The dial is laid out on a square of this side.
constexpr double kDial = 150;
constexpr double kDot = 10;
// The face: a black disc inset by 10 holding a green disc inset by 15.
constexpr double kFaceInset = 10;
constexpr double kGreenInset = 15;
constexpr double kGreenSide = 120;
// Each wedge is a 200-square cut to a four-cornered wedge reaching to 0.8 of its side, placed
// against the green disc's box and turned about its own centre.
constexpr double kWedgeSide = 200;
constexpr double kWedgeReach = 0.8;
constexpr double kWedgeOverhang = 135;
constexpr double kWedgeTop = -40;

QPainterPath wedge() {
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.lineTo(0, kWedgeSide);
    shape.lineTo(kWedgeReach * kWedgeSide, kWedgeReach * kWedgeSide);
    shape.lineTo(kWedgeSide, 0);
    shape.closeSubpath();
    return shape;
}

// The wedge with its box's top-left corner at `left`, `top` (green disc coordinates), turned by
// `degrees` about the box's centre.
QPainterPath placedWedge(double left, double top, double degrees) {
    QTransform place;
    place.translate(left + kWedgeSide / 2, top + kWedgeSide / 2);
    place.rotate(degrees);
    place.translate(-kWedgeSide / 2, -kWedgeSide / 2);
    return place.map(wedge());
}

}  // namespace

QImage paintApplicationIcon(int size) {
    QImage picture = transparentCanvas({size, size});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / kDial;
    painter.scale(unit, unit);

    // The home page's bezel lets the background through on its right; an icon stands on any
    // background, so it is laid on black.
    const QPainterPath bezel = circle({kDial / 2, kDial / 2}, kDial / 2);
    painter.fillPath(bezel, Qt::black);
    QLinearGradient shade(0, 0, kDial, 0);
    shade.setColorAt(0, QColor::fromRgba(0xFF1C1C1C));
    shade.setColorAt(1, QColor::fromRgba(0xAD525252));
    painter.fillPath(bezel, shade);

    const double dotRadius = std::max(kDot, 2 / unit) / 2;
    for (const QPointF centre :
         {QPointF(kDial / 2, dotRadius), QPointF(dotRadius, kDial / 2),
          QPointF(kDial - dotRadius, kDial / 2), QPointF(kDial / 2, kDial - dotRadius)}) {
        painter.fillPath(circle(centre, dotRadius), bright_green());
    }

    painter.fillPath(circle({kDial / 2, kDial / 2}, kDial / 2 - kFaceInset), Qt::black);
    painter.translate(kGreenInset, kGreenInset);
    const QPainterPath greenDisc = circle({kGreenSide / 2, kGreenSide / 2}, kGreenSide / 2);
    painter.fillPath(greenDisc, green());
    painter.setClipPath(greenDisc);
    painter.fillPath(placedWedge(-kWedgeOverhang, kWedgeTop, -45), Qt::black);
    painter.fillPath(placedWedge(kGreenSide + kWedgeOverhang - kWedgeSide, kWedgeTop, 135),
                     Qt::black);
    return picture;
}

}  // namespace artgen
