#pragma once
// How widgets that paint their own content show it to assistive technology (screen readers,
// through AT-SPI on Linux). A widget that paints several rows exposes one accessible child per
// row, with the row's text, its state and a press action that does what a click does; a widget
// that paints a single text says what kind of element it is.

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

namespace zephron {

// Implemented by a widget that paints rows (the tag list, the notification entries).
class PaintedRows {
  public:
    virtual ~PaintedRows() = default;

    virtual int accessibleRowCount() const = 0;
    // What a screen reader says for the row.
    virtual QString accessibleRowText(int row) const = 0;
    // The row's place in the widget.
    virtual QRect accessibleRowRect(int row) const = 0;
    // The row stands out (under the pointer): reported as selected and hot-tracked.
    virtual bool accessibleRowHighlighted(int row) const = 0;
    // Does what a click on the row does.
    virtual void pressAccessibleRow(int row) = 0;

  protected:
    // Tells assistive technology that the rows changed: call after rows were added, removed or
    // renamed, from the widget (which must be a QWidget).
    void accessibleRowsChanged();
    // Tells assistive technology that the highlighted row changed.
    void accessibleHighlightChanged(int row);
};

// Implemented by a widget whose kind assistive technology cannot tell from its class: a label or
// heading it paints itself (whose accessibleName() it keeps equal to its text), a panel, a screen,
// the window. Its name is its accessibleName().
class AccessibleRole {
  public:
    virtual ~AccessibleRole() = default;
    virtual QAccessible::Role accessibleRole() const = 0;
};

// Puts the interfaces above in place for every widget that implements them. Call once, before
// the first window is shown.
void installAccessibleInterfaces();

}  // namespace zephron
