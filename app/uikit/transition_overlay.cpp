/*
 * Paints a still picture over its parent while an animation lowers its opacity, repainting at each
 * frame and passing on the animation's end as a signal.
 */
#include "uikit/transition_overlay.h"

#include <QPainter>

namespace zephron {

TransitionOverlay::TransitionOverlay(QPixmap picture, std::chrono::milliseconds duration,
                                     QWidget* parent)
    : QWidget(parent),
      picture_(std::move(picture)),
      fade_(duration, QEasingCurve(QEasingCurve::InOutCubic)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // `parent` must not be null; its size is read once, here.
    setGeometry(parent->rect());
    fade_.onFrame([this] { update(); });
    fade_.onFinished([this] { emit finished(); });
    fade_.start();
    show();
}

void TransitionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity());
    painter.drawPixmap(0, 0, picture_);
}

}  // namespace zephron
