#pragma once
// The picture of a replaced screen, fading out over the screen that replaced it. It takes no
// input: the new screen beneath is live from the start.

#include <QPixmap>
#include <QWidget>
#include <chrono>

#include "uikit/animation.h"

namespace zephron {

class TransitionOverlay final : public QWidget {
    Q_OBJECT
  public:
    TransitionOverlay(QPixmap picture, std::chrono::milliseconds duration, QWidget* parent);

    // How opaque the picture is now, from 1 down to 0.
    double opacity() const { return 1.0 - fade_.value(); }

  signals:
    void finished();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    Animation fade_;
};

}  // namespace zephron
