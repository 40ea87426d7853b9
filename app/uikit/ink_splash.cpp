/*
 * Draws a disc whose size and strength are both computed from the animation's progress at the time
 * of painting. start() fixes the centre and the final radius, then each frame asks the widget to
 * repaint, and the widget calls paint(). Outside a run paint() draws nothing.
 */
#include "uikit/ink_splash.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zephron {
namespace {

// The share of the run in which the disc grows; it fades over the rest.
constexpr qreal kGrowing = 0.6;

}  // namespace

InkSplash::InkSplash(QWidget& widget) : widget_(widget), animation_(kDuration) {
    animation_.onFrame([this] { widget_.update(); });
}

void InkSplash::start(QPointF centre) { start(centre, widget_.rect()); }

void InkSplash::start(QPointF centre, const QRectF& box) {
    centre_ = centre;
    // Starts from 0 so that the reach of an earlier splash does not carry over. In a box of 100 ×
    // 40 pressed at (30, 20), the farthest corners are 70 and 20 away, giving about 72.8.
    reach_ = 0;
    for (const QPointF corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        reach_ = std::max(reach_, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    }
    animation_.start();
}

// At progress 0.3 the growth is half done, and the radius is already 0.75 of the reach.
qreal InkSplash::radius() const {
    const qreal grown = std::min<qreal>(1, animation_.progress() / kGrowing);
    // Fast at first, slowing down as it reaches the edges.
    return reach_ * (1 - (1 - grown) * (1 - grown));
}

// Full while the disc grows; at progress 0.8 it is 0.2 / 0.4 = 0.5.
qreal InkSplash::opacity() const {
    if (!isRunning()) return 0;
    const qreal t = animation_.progress();
    return t <= kGrowing ? 1 : (1 - t) / (1 - kGrowing);
}

void InkSplash::paint(QPainter& painter, const QPainterPath& shape) const {
    if (!isRunning()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps any clip the caller has already set on the painter.
    painter.setClipPath(shape, Qt::IntersectClip);
    QColor colour = kColour;
    colour.setAlphaF(colour.alphaF() * opacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre_, radius(), radius());
    painter.restore();
}

}  // namespace zephron
