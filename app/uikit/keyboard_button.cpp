#include "uikit/keyboard_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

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

bool KeyboardButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (!inputGuard().admitsPress(*press, wholeControl(*this), changes_)) {
                press->accept();
                return true;
            }
            break;
        }
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            changes_.note(*this);
            break;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

void KeyboardButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            if (inputGuard().isKeyRepeat(*event)) return;
            pressedByKey();
            click();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The toolkit's buttons pass the focus on with arrows as Tab does, so that Down and
            // Enter on one button would press the next: here arrows are left to the parents.
            event->ignore();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}

}  // namespace zephron
