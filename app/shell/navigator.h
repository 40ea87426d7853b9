#pragma once
// The window's navigator. Full screens never stack: each new screen replaces the current one,
// with a short cross-fade or at once. Dialogs open modally inside the window, over the current
// screen, each on its own dimmed barrier.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace zephron {

class DialogBarrier;

class Navigator final : public QWidget {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kStandardTransition{200};

    explicit Navigator(QWidget* parent = nullptr);

    // The navigator whose screen or dialog holds `context`, or null.
    static Navigator* of(const QWidget* context);

    QWidget* currentScreen() const { return current_; }

    // Makes `screen` the current screen. The one it replaces fades out under it over
    // `transition` (at once for zero) and is then destroyed. Safe to call from an event handler
    // of the screen being replaced.
    void replace(std::unique_ptr<QWidget> screen,
                 std::chrono::milliseconds transition = kStandardTransition);

    // Shows `dialog` centred over the current screen on a dimmed barrier and returns it. The
    // dialog closes (and is destroyed) through its own close() or a click on the barrier.
    QWidget* showDialog(std::unique_ptr<QWidget> dialog);
    // The dialog on top, or null when none is open.
    QWidget* topDialog() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Ends a running transition at once: the new screen fully shown, the old one gone.
    void finishTransition();
    static void retire(QWidget* screen);
    // Children are kept in stacking order, bottom first.
    DialogBarrier* lowestBarrier() const;

    QPointer<QWidget> current_;
    QPointer<QWidget> leaving_;
    QPointer<QPropertyAnimation> fade_;
    QPointer<QGraphicsOpacityEffect> fadeEffect_;
};

}  // namespace zephron
