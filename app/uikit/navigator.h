#pragma once
// The window's navigator. Full screens never stack: each new screen replaces the current one at
// once, and the screen it replaces is destroyed at once (its timers and animations end with it),
// leaving a picture of itself that fades out over the new screen during the transition. Dialogs
// open modally inside the window, over the current screen, each on its own dimmed barrier; they
// stack, and only the top one takes input, from the mouse and from the keyboard alike. Above them
// all floats at most one widget that is no dialog (a toast), which takes input too.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace zephron {

class DialogBarrier;

// Makes a screen: how one screen leads to another without knowing it. The wiring hands each
// screen the factories of the screens it leads to.
using ScreenFactory = std::function<std::unique_ptr<QWidget>()>;

class Navigator final : public QWidget {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kStandardTransition{200};

    // How a dialog ended: dismissed from outside it (a click on its barrier, Escape), or closed
    // by itself (one of its own buttons).
    enum class DialogEnding { Dismissed, Closed };
    using DialogFinished = std::function<void(DialogEnding)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator whose screen or dialog holds `context`, or null.
    static Navigator* of(const QWidget* context);

    QWidget* currentScreen() const { return current_; }

    // Makes `screen` the current screen and destroys the one it replaces (later, so that this may
    // be called from an event handler of the screen being replaced). With a transition, a picture
    // of the old screen fades out over the new one for that long.
    void replace(std::unique_ptr<QWidget> screen,
                 std::chrono::milliseconds transition = kStandardTransition);
    bool isInTransition() const { return overlay_ != nullptr; }

    // Shows `dialog` centred over the current screen (and over any open dialog) on a dimmed
    // barrier, gives it the keyboard focus, and returns it. The dialog closes, and is destroyed,
    // through its own close() (ending Closed), a click on its barrier or Escape (ending
    // Dismissed); `finished` then learns how, and the focus returns to where it was.
    QWidget* showDialog(std::unique_ptr<QWidget> dialog, DialogFinished finished = {});
    // The dialog on top, or null when none is open.
    QWidget* topDialog() const;
    // Closes the top dialog as a click on its barrier would. Returns whether one was open.
    bool dismissTopDialog();

    // Keeps `widget`, a child of the navigator that places itself, above the screen and every
    // dialog until it goes or another takes its place. It takes the pointer and the keyboard
    // while a dialog is open, and Tab leads from the top dialog's controls to its own and back.
    void setFloating(QWidget* widget);
    QWidget* floating() const { return floating_; }
    // Gives the keyboard to the top dialog, or to the current screen when no dialog is open.
    void giveFocusBack();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // While a dialog is open, no key press or shortcut reaches a widget outside the top dialog
    // and the floating widget.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab from the floating widget leads back into the top dialog while one is open.
    bool focusNextPrevChild(bool next) override;

  private:
    DialogBarrier* topBarrier() const;
    void barrierGone(const DialogBarrier* barrier);
    void endTransition();
    void raiseFloating();

    QPointer<QWidget> current_;
    QPointer<QWidget> overlay_;             // the fading picture of the replaced screen
    QPointer<QWidget> floating_;            // over the dialogs: a toast
    std::vector<DialogBarrier*> barriers_;  // bottom first; each leaves as it is destroyed
};

}  // namespace zephron
