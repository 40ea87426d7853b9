#pragma once
// The minimise, maximise-or-restore and close buttons at the right end of a screen's title
// strip. The window has no system title bar, so these are its only window controls.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "uikit/accessibility.h"
#include "uikit/keyboard_button.h"

namespace zephron {

// The window operations behind the buttons. Each does nothing while `window` has no native
// window yet.
void minimiseWindow(QWidget* window);
void toggleMaximised(QWidget* window);
void closeWindow(QWidget* window);

enum class WindowButtonKind { Minimise, Maximise, Close };

// The look of a button in one state.
struct ButtonLook {
    QColor background;
    QColor icon;
};

// Every window button, the close button included, uses this one colour set.
struct WindowButtonColours {
    ButtonLook rest;
    ButtonLook hovered;
    ButtonLook pressed;
};
const WindowButtonColours& windowButtonColours();

// One window button: a flat box with a painted icon (a line, a square or a cross).
class WindowButton final : public KeyboardButton {
    Q_OBJECT
  public:
    enum class State { Rest, Hovered, Pressed };

    static constexpr QSize kSize{46, 32};

    explicit WindowButton(WindowButtonKind kind, QWidget* parent = nullptr);

    WindowButtonKind kind() const { return kind_; }
    // What the button does, as assistive technology names it: "Minimise", "Maximise" or
    // "Restore" (as the window stands), "Close".
    static QString nameFor(WindowButtonKind kind, bool windowMaximised);
    State state() const;
    QSize sizeHint() const override { return kSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // While pressed, the pointer belongs to the button wherever it goes: the button follows
    // whether it is over it, so that dragged off it shows the colours of where the pointer is.
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void perform();

    WindowButtonKind kind_;
    void setHovered(bool hovered);

    bool hovered_ = false;
    QRectF iconRect_;  // the icon's box, centred; worked out once per size
};

// The row of the three buttons, left to right: minimise, maximise or restore, close.
class WindowButtons final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    explicit WindowButtons(QWidget* parent = nullptr);
    QAccessible::Role accessibleRole() const override { return QAccessible::ToolBar; }

    // The row's size: the three buttons side by side.
    static constexpr QSize fixedSize() {
        return {3 * WindowButton::kSize.width(), WindowButton::kSize.height()};
    }

    WindowButton* button(WindowButtonKind kind) const;

  protected:
    void showEvent(QShowEvent* event) override;
    // Follows the window's state, so that the middle button's name says what it does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void nameButtons();

    QPointer<QWidget> watchedWindow_;
    WindowButton* minimise_;
    WindowButton* maximise_;
    WindowButton* close_;
};

}  // namespace zephron
