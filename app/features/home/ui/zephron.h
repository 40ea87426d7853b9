#pragma once
// The watch dial of the home page's middle row: a 150 × 150 bezel with a gradient and four bright
// green dots, and a face with a green hourglass standing between two black wedges. Each new
// description that asks for a turn makes the bezel turn a quarter, clockwise or anticlockwise, in
// 500 ms, eased at both ends; a turn that starts while one runs starts again from 0. The dial is
// the button that leads to the menu: the home page acts on its click.

#include <QImage>
#include <chrono>

#include "features/home/ui/dial_description.h"
#include "uikit/animation.h"
#include "uikit/clip_shape.h"
#include "uikit/keyboard_button.h"

namespace zephron {

// The two wedges of the dial's face, with the factor 0.8.
class ZephClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

class ZephronWidget final : public KeyboardButton {
    Q_OBJECT
  public:
    static constexpr int kSide = 150;
    static constexpr std::chrono::milliseconds kTurnDuration{500};

    explicit ZephronWidget(QWidget* parent = nullptr);

    // Takes the home page's description: a new one that asks for a turn starts a quarter turn in
    // its direction; the same description again changes nothing.
    void setDescription(const DialDescription& description);

    // The bezel's angle now, in degrees; positive is clockwise on screen.
    double angle() const { return _animationController.value() * turnEnd_; }
    bool isTurning() const { return _animationController.isRunning(); }

    QSize sizeHint() const override { return {kSide, kSide}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

  private:
    // A quarter turn clockwise, and anticlockwise.
    void rcw();
    void racw();
    void turnTo(double degrees);
    // The bezel and the face never change: each is drawn once, at the screen's pixel ratio.
    void drawStillParts(qreal devicePixelRatio);

    DialDescription description_;
    Animation _animationController;
    double turnEnd_ = 90;  // where the running turn ends: +90 or −90 degrees
    QImage bezel_;
    QImage face_;
};

}  // namespace zephron
