#pragma once
// A painted button that answers a press with an ink splash: from where the pointer pressed it,
// or from its centre when a key did. Subclasses paint it and paint the splash, clipped to their
// shape, with splash().paint().

#include "uikit/ink_splash.h"
#include "uikit/keyboard_button.h"

namespace zephron {

class SplashButton : public KeyboardButton {
    Q_OBJECT
  public:
    explicit SplashButton(const QString& text, QWidget* parent = nullptr);

    const InkSplash& splash() const { return splash_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void pressedByKey() override;

  private:
    InkSplash splash_;
};

}  // namespace zephron
