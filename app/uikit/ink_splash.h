#pragma once
// The ripple a pressed button shows: a translucent disc that grows from where it was pressed
// until it covers the button, then fades. It runs on the app clock and asks its widget to
// repaint at every frame while it runs.

#include <QColor>
#include <QPointF>
#include <QWidget>

#include "uikit/animation.h"

class QPainter;
class QPainterPath;

namespace zephron {

class InkSplash {
  public:
    static constexpr std::chrono::milliseconds kDuration{450};
    // Light grey at 40 %.
    static constexpr QColor kColour{0xC8, 0xC8, 0xC8, 0x66};

    // `widget` is repainted while the splash runs.
    explicit InkSplash(QWidget& widget);

    // Starts a splash at `centre`, large enough to reach every corner of the widget.
    void start(QPointF centre);
    // Starts a splash at `centre` that grows until it reaches every corner of `area` (one row of
    // a widget that paints several).
    void start(QPointF centre, const QRectF& area);
    bool isRunning() const { return animation_.isRunning(); }

    // The disc's radius and opacity (0 to 1) now.
    qreal radius() const;
    qreal opacity() const;

    // Paints the splash, clipped to `shape`.
    void paint(QPainter& painter, const QPainterPath& shape) const;

  private:
    QWidget& widget_;
    Animation animation_;
    QPointF centre_;
    qreal reach_ = 0;
};

}  // namespace zephron
