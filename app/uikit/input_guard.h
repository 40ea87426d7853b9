#pragma once
// Input is taken once: a press acts only on what the user aimed at. The shared controls (the
// keyboard buttons, the painted row lists and the dialog barrier) ask here before they act, so
// that no screen has to:
// - the second or third click of a quick series (presses within the double-click interval and
//   distance of each other) acts only on what the first press of the series took, as it was
//   then: when the first click changed what lies under the pointer (the list moved up, a row was
//   deleted, a dialog closed, a page was replaced), the next one lands on nothing;
// - a press on a control that appeared, moved or changed under a pointer standing still, within
//   the double-click interval before the press, acts on nothing;
// - a key held down presses once (uikit/key_series.h): the repeats of Enter, Space, Escape and
//   the Ctrl shortcuts reach nothing but the text input the first press went to;
// - Escape closes one layer at a time: a held Escape, or one within the double-click interval of
//   the last one that acted, does nothing.
// Times come from the app clock, so tests move them with a ManualClock. Two inputs also count as
// quick when the window system's own times for them say so: a busy program handles a
// double-click's second press late, but its time stays where the user clicked. UI thread only.

#include <QPointer>
#include <QRect>
#include <chrono>
#include <cstdint>
#include <optional>

#include "uikit/input_moment.h"
#include "uikit/key_series.h"

class QKeyEvent;
class QMouseEvent;
class QObject;
class QWidget;

namespace zephron {

// What a press lands on: a control, its place on screen, and within it the part (a row and a
// badge of a painted list, with the version of its rows; -1 where it has no parts). Two presses
// aim at the same thing only when all of these agree.
struct PressTarget {
    QPointer<QObject> control;
    QRect place;
    int row = -1;
    int part = -1;
    std::uint64_t rowsVersion = 0;
};

// Kept by a control: when it last appeared, moved or changed while the pointer was over it, and
// where the pointer was then.
class ChangesUnderPointer {
  public:
    // Call when `control` is shown, moves or resizes, or what it shows under the pointer changes.
    void note(const QWidget& control);

    // The control changed under a pointer that has not moved since, within the double-click
    // interval before now.
    bool changedUnder(QPointF pointer) const;

  private:
    std::optional<InputMoment> at_;
    QPointF pointer_;
};

class InputGuard {
  public:
    // The application's guard, watching every press and pointer move from its first use on.
    static InputGuard& instance();

    InputMoment now() const;
    // `earlier` lies less than the double-click interval before now, on the same clock.
    bool isRecent(const InputMoment& earlier) const;
    // The pointer's last known place on screen, if any press or move has told it.
    std::optional<QPointF> pointer() const { return pointer_; }

    // Whether the press or double-click `event` may act on `target`, which `changes` tells of.
    // The first press of a series that a control asks about is what the series may act on.
    bool admitsPress(const QMouseEvent& event, const PressTarget& target,
                     const ChangesUnderPointer& changes = {});
    // Whether the press of Escape `event` may close a layer.
    bool admitsEscape(const QKeyEvent& event);
    // Whether the key press `event`, seen on its way, repeats a key held down, whatever the
    // toolkit's flag says.
    bool isKeyRepeat(const QKeyEvent& event) const { return keys_.isRepeat(event); }

    // Takes note of a key press or release delivered to `receiver` on its way to the focused
    // widget; returns whether it is to reach nothing (the repeat of a held action key). The
    // application object calls it for every key event, before any filter or widget sees it.
    bool noteKey(const QKeyEvent& event, const QObject* receiver);
    // The window lost the keyboard: the releases of the keys down go elsewhere.
    void forgetKeysDown() { keys_.forget(); }
    // The last key pressed was Tab or Shift+Tab, within the double-click interval before now:
    // a focus that moves now moves because the user asked.
    bool isTabbing() const;

    // Takes note of a press or double-click, once each, whoever it reaches first.
    void notePress(const QMouseEvent& event);
    void notePointerAt(QPointF global) { pointer_ = global; }

    // Forgets every press, Escape and pointer place seen: what comes next is input of its own
    // (the next test of a test run).
    void forget();

  private:
    InputGuard() = default;

    // An input as it was handled: when, by the app clock, and its window system time (0 when
    // it has none).
    struct Handled {
        InputMoment moment;
        quint64 timestamp = 0;
    };
    struct Press {
        Handled handled;
        QPointF place;
    };

    Handled handledNow(quint64 timestamp) const { return {now(), timestamp}; }
    // `later` came within the double-click interval of `earlier`.
    bool isQuick(const Handled& earlier, const Handled& later) const;

    std::optional<Press> press_;
    // The latest press came close in time and place to the one before it.
    bool repeats_ = false;
    // What the series may act on, once a control has asked: nothing when its first press was
    // refused or went to no guarded control.
    std::optional<std::optional<PressTarget>> claim_;
    std::optional<QPointF> pointer_;
    std::optional<Handled> lastEscape_;
    KeySeries keys_;
    // The last key press seen, and when.
    int lastKey_ = 0;
    InputMoment lastKeyAt_;
};

inline InputGuard& inputGuard() { return InputGuard::instance(); }

// The target of `control` as a whole, where it is now.
PressTarget wholeControl(QWidget& control);

}  // namespace zephron
