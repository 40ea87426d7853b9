#pragma once
// Manage space's way to the backups: a clock face with an arrow running back round it, drawn in
// bright green in a 35 × 35 box, clickable with an ink splash, reached with Tab and named
// "Backups".

#include "uikit/splash_button.h"

namespace zephron {

class BackupsIcon final : public SplashButton {
    Q_OBJECT
  public:
    static constexpr QSize kSize{35, 35};

    explicit BackupsIcon(QWidget* parent = nullptr);

    QSize sizeHint() const override { return kSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zephron
