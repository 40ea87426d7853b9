#pragma once
// The panel every dialog of the program sits on: a plate of the alien watch, a rectangle with its
// top-right and bottom-left corners cut off diagonally, filled with translucent black and
// outlined in bright green beneath the dialog's content.
//
// A dialog is a DialogFrame holding its content, shown with Navigator::showDialog:
//     navigator->showDialog(std::make_unique<DialogFrame>(std::move(content), QSize(700, 500)));
// The content closes the dialog with DialogFrame::of(this)->close().

#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <memory>

#include "uikit/accessibility.h"
#include "uikit/clip_shape.h"

class QPainter;

namespace zephron {

// The frame's outline for a box of `size`: the open polyline (0, 0), (0, 0.85h), (0.15w, h),
// (w, h), (w, 0.15h), (0.85w, 0) and back to (0, 0). The contour is left open, so the stroke
// has no join at the top-left corner; a fill closes it implicitly.
class ClipCorners final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

// Paints the frame for a box of `size` at the painter's origin: ClipCorners filled with black at
// 70 % and stroked 2 wide in bright green, centred on the path, so the outer half of the stroke
// lies one pixel outside the box.
class ClipCornersPainter {
  public:
    static constexpr QColor kFill{0, 0, 0, 179};
    static constexpr qreal kStrokeWidth = 2;

    void paint(QPainter& painter, const QSizeF& size) const;
};

class DialogFrame final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    // How large the panel is, given the space the dialog is shown in (the window's size).
    using PanelSize = std::function<QSize(QSize available)>;

    // The outline reaches this far beyond the panel on every side; the frame widget is that much
    // larger than the panel, so the outline is not cut.
    static constexpr int kOverhang = 1;

    // A panel of a fixed size holding `content`, which fills it.
    DialogFrame(std::unique_ptr<QWidget> content, QSize panelSize, QWidget* parent = nullptr);
    // A panel sized by `panelSize` whenever the space it is shown in changes.
    DialogFrame(std::unique_ptr<QWidget> content, PanelSize panelSize, QWidget* parent = nullptr);

    // The frame that holds `inside` (a content widget or any widget in it), or null.
    static DialogFrame* of(const QWidget* inside);

    QWidget* content() const { return content_; }
    // The panel in the frame's own coordinates.
    QRect panelRect() const;
    // The panel and the overhang of its outline.
    QSize sizeHint() const override;

    // A dialog, named after its content.
    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QSize panelSize() const;

    QWidget* content_;
    PanelSize panelSize_;
};

}  // namespace zephron
