#pragma once
// Base of the program's own painted buttons: reached with Tab, pressed with a click, Space or
// Enter (a key held down presses once), named for assistive technology by its text, with a
// pointing-hand cursor.

#include <QAbstractButton>

namespace zephron {

class KeyboardButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit KeyboardButton(const QString& text, QWidget* parent = nullptr);

    // Sets the text and the accessible name together.
    void setLabel(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Called when a key is about to press the button, before it does.
    virtual void pressedByKey() {}
};

}  // namespace zephron
