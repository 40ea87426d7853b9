#pragma once
// A short message at the bottom of the window telling what just happened, with one action the
// user can take about it ("Undo"): a plate of the alien watch (black, a bright green outline,
// two corners cut off) holding the message in Amiko, bright green, on one line (shortened in the
// middle when the window is too narrow), and the action as a dialog button at its right end.
//
// It floats over the screen and every dialog (Navigator::setFloating), stays kShownFor on the app
// clock and then goes, though not while the pointer rests on it or the keyboard is in it; a new
// toast replaces the one shown. Its action closes it. Assistive technology hears the message as
// an alert when it appears; the action is a button that Tab reaches, from a dialog too, and
// nothing else: the toast never takes the keyboard by itself.

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "uikit/accessibility.h"

namespace zephron {

class DialogButton;
class Navigator;
class RunningTimer;

class Toast final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kShownFor{8000};
    static constexpr int kHeight = 56;
    // From the window's bottom edge, and the least room kept on either side.
    static constexpr int kBottomMargin = 28;
    static constexpr int kSideMargin = 24;
    static constexpr int kTextSize = 16;

    // Shows `message` with the action `actionLabel` at the bottom of `navigator`, replacing the
    // toast shown there; `action` runs when the action is pressed, after the toast has gone.
    static Toast* open(Navigator& navigator, const QString& message, const QString& actionLabel,
                       std::function<void()> action);
    // The toast shown in `navigator`, or null.
    static Toast* current(const Navigator& navigator);

    QString message() const { return message_; }
    // The message as painted: on one line, shortened in the middle only when it is wider than
    // the room it has.
    QString shownText() const;
    DialogButton* actionButton() const { return action_; }
    // Goes at once, giving the keyboard back when it has it.
    void dismiss();

    QAccessible::Role accessibleRole() const override { return QAccessible::AlertMessage; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Toast(Navigator& navigator, const QString& message, const QString& actionLabel,
          std::function<void()> action);

    // Its place at the bottom of the navigator, as wide as it needs up to the room there is.
    void place();
    // Where the message is painted.
    QRect textRect() const;
    // The time is up: it goes, unless the pointer or the keyboard is on it.
    void timeUp();
    bool holdsFocus() const;

    // The navigator it is shown in, its parent, while it is one.
    Navigator* navigator() const;

    QString message_;
    DialogButton* action_;
    std::function<void()> onAction_;
    std::unique_ptr<RunningTimer> timer_;
};

}  // namespace zephron
