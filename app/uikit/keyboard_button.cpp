#include "uikit/keyboard_button.h"

#include <QKeyEvent>

namespace zephron {

KeyboardButton::KeyboardButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setLabel(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void KeyboardButton::setLabel(const QString& text) {
    setText(text);
    setAccessibleName(text);
}

void KeyboardButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        event->accept();
        if (event->isAutoRepeat()) return;
        pressedByKey();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace zephron
