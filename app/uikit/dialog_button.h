#pragma once
// The button of the dialogs ("save", "delete", "close"): a box 30 high and as wide as its label
// plus 20 on each side, with corners rounded to 10, a thin bright green border, a horizontal
// gradient from black to translucent grey, and the label centred in Amiko 18, bright green. A
// press shows an ink splash; Enter and Space press it from the keyboard.

#include "uikit/splash_button.h"

namespace zephron {

class DialogButton final : public SplashButton {
    Q_OBJECT
  public:
    static constexpr int kHeight = 30;
    static constexpr int kPadding = 20;
    static constexpr qreal kCornerRadius = 10;
    static constexpr qreal kBorderWidth = 0.7;
    // The gradient's right end: grey 700 (0xFF616161) at 50 %.
    static constexpr QColor kGradientEnd{0x61, 0x61, 0x61, 128};

    explicit DialogButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPainterPath shape() const;
};

}  // namespace zephron
