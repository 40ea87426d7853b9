/*
 * Starts the splash at the pointer for a left press, before the base class handles the event, or
 * at the centre for a key.
 */
#include "uikit/splash_button.h"

#include <QMouseEvent>

namespace zephron {

SplashButton::SplashButton(const QString& text, QWidget* parent)
    : KeyboardButton(text, parent), splash_(*this) {}

void SplashButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) splash_.start(event->position());
    KeyboardButton::mousePressEvent(event);
}

void SplashButton::pressedByKey() { splash_.start(QRectF(rect()).center()); }

}  // namespace zephron
