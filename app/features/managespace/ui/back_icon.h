#pragma once
// The manage-space screen's way home: the picture "assets/back_icon.png" centred in a 35 × 35
// box and scaled down to fit, clickable with an ink splash, reached with Tab.

#include <QImage>

#include "uikit/splash_button.h"

namespace zephron {

class BackIcon final : public SplashButton {
    Q_OBJECT
  public:
    static constexpr QSize kSize{35, 35};

    explicit BackIcon(QWidget* parent = nullptr);

    QSize sizeHint() const override { return kSize; }
    // Decoded once, at the size it is drawn.
    const QImage& picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zephron
