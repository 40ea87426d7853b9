#include "shell/frame_canvas.h"

#include <QScreen>

namespace zephron {
namespace {

QImage clearedCanvas(QSize devicePixels) {
    QImage canvas(devicePixels, QImage::Format_ARGB32_Premultiplied);
    // Writing every pixel is what faults the memory in, here rather than while drawing.
    canvas.fill(Qt::black);
    return canvas;
}

}  // namespace

FrameCanvas::FrameCanvas(const QScreen* screen) : canvas_(clearedCanvas) {
    if (screen) canvas_.prepare(screen->availableGeometry().size() * screen->devicePixelRatio());
}

QImage FrameCanvas::take(QSize size, qreal devicePixelRatio) {
    QImage canvas = canvas_.take(size * devicePixelRatio);
    canvas.setDevicePixelRatio(devicePixelRatio);
    return canvas;
}

}  // namespace zephron
