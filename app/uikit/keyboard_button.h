#pragma once
// Base of the program's own painted buttons: reached with Tab, pressed with a click, Space or
// Enter (a key held down presses once), named for assistive technology by its text, with a
// pointing-hand cursor. Arrow keys do not move the focus from button to button: Tab does.
//
// A click acts only when the input guard admits its press (uikit/input_guard.h): not as the
// second click of a series whose first one took something else, nor when the button appeared or
// moved under the pointer just before.

#include <QAbstractButton>

#include "uikit/input_guard.h"

namespace zephron {

class KeyboardButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit KeyboardButton(const QString& text, QWidget* parent = nullptr);

    // Sets the text and the accessible name together.
    void setLabel(const QString& text);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Called when a key is about to press the button, before it does.
    virtual void pressedByKey() {}

  private:
    ChangesUnderPointer changes_;
};

}  // namespace zephron
