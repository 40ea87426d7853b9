#pragma once
// The title strip drawn at the top of the home page and the manage-space screen in place of a
// system title bar: a green-bordered band whose left, right and top edges lie just outside the
// window, its bottom corners rounded, with the window buttons at its right end. The strip itself
// neither moves the window when dragged nor acts on a double click. The screen puts its own
// content (the greeting, a heading) over it.

#include <QPainterPath>
#include <QWidget>

#include "uikit/accessibility.h"
#include "uikit/window_buttons.h"

namespace zephron {

class TitleStrip final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    static constexpr int kHeight = 70;
    // Where the strip's bottom line starts: text over the strip, descenders included, ends above.
    static constexpr int kLineTop = 50;

    explicit TitleStrip(QWidget* parent = nullptr);

    // Where the window buttons sit on a strip `width` wide: 25 from the strip's right edge (which
    // lies 10 outside the window) and 10 below its top (5 above the window).
    static QRect windowButtonsRect(int width);

    WindowButtons* windowButtons() const { return buttons_; }
    QSize sizeHint() const override { return {800, kHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    WindowButtons* buttons_;
    QPainterPath border_;  // the strip's outline, worked out once per size
};

}  // namespace zephron
