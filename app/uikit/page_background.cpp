#include "uikit/page_background.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace zephron {
namespace {

// The background's radius, as a share of the page's shorter side.
constexpr qreal kBackgroundRadius = 0.7;

}  // namespace

// The gradient is computed at a quarter of the resolution and scaled up: its colours change by
// one level every twenty pixels or so, so the scaling shows no steps, and the gradient costs a
// sixteenth.
QImage radialBackground(QSize size) {
    constexpr int kScale = 4;
    QImage gradientImage(std::max(1, size.width() / kScale), std::max(1, size.height() / kScale),
                         QImage::Format_RGB32);
    const QRectF area = gradientImage.rect();
    QRadialGradient gradient(area.center(),
                             kBackgroundRadius * std::min(area.width(), area.height()));
    gradient.setColorAt(0.0, QColor::fromRgba(0xFF202020));
    gradient.setColorAt(1.0 / 3, QColor::fromRgba(0xFF101010));
    gradient.setColorAt(2.0 / 3, QColor::fromRgba(0xFF121212));
    gradient.setColorAt(1.0, QColor::fromRgba(0xFF090909));
    QPainter(&gradientImage).fillRect(area, gradient);
    QImage image(size, QImage::Format_RGB32);
    QPainter(&image).drawImage(image.rect(), gradientImage);
    return image;
}

}  // namespace zephron
