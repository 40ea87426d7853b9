#pragma once
// A key held down is one press. The window system repeats a held key, and on X11 each repeat
// comes as a release and a press with the same time stamp; the toolkit marks a repeat as one only
// when its press is already queued behind the release, so many arrive looking like fresh presses.
// A key series tells them apart itself. A press of a key is a repeat when
// - the toolkit marks it so, or
// - the key has not been released since its last press, and that press came less than
//   kHeldGap before, or
// - it follows a release of the key by less than kReleaseGap on the window system's clock: no
//   hand lifts a key and presses it again that fast, but a repeat's release and press share
//   their time stamp.
//
// Action keys (Enter, Return, Space, Escape, and any key with Ctrl) act on the first press of a
// series only. Their repeats reach only the text input the first press went to, where holding a
// key types it again; anywhere else they are dropped, so that a held Enter that pressed "add"
// neither presses the button the focus moves to next nor types line breaks into the field the
// form opens.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <unordered_map>

#include "uikit/input_moment.h"

class QKeyEvent;

namespace zephron {

class KeySeries {
  public:
    static constexpr std::chrono::milliseconds kHeldGap{1000};
    static constexpr std::chrono::milliseconds kReleaseGap{5};

    // Takes note of a key press or release delivered to `receiver` on its way to `focus` (the
    // widget with the keyboard), at `now`. Returns whether the event is to be dropped. The same
    // event seen again as it goes on (from the window to the widget, from a widget up to its
    // parents) gets the same answer; an event sent to the receiver it was seen at counts anew.
    bool note(const QKeyEvent& event, const QObject* receiver, const QWidget* focus,
              InputMoment now);

    // Whether the press `event`, noted before, is the repeat of a held key.
    bool isRepeat(const QKeyEvent& event) const;

    // Forgets which keys are down: the window lost the keyboard, and their releases go elsewhere.
    void forget();

  private:
    struct Key {
        bool down = false;
        // The last press of the series, on the app clock and on the window system's.
        InputMoment pressed;
        quint64 pressedStamp = 0;
        // The last release, on the window system's clock (0 when it gave none).
        quint64 releasedStamp = 0;
        // Where the series' first press went; its repeats reach it when it takes text.
        QPointer<const QWidget> target;
    };
    struct Seen {
        const QKeyEvent* event = nullptr;
        int type = 0;
        int key = 0;
        quint64 stamp = 0;
        QPointer<const QObject> receiver;
        bool repeat = false;
        bool dropped = false;
    };

    // `event`, delivered to `receiver`, is the one seen last, going on its way.
    bool isSameAsSeen(const QKeyEvent& event, const QObject* receiver) const;
    bool isSeen(const QKeyEvent& event) const;
    bool classify(const QKeyEvent& event, Key& key, InputMoment now) const;

    std::unordered_map<int, Key> keys_;
    Seen seen_;
};

// Whether pressing `event`'s key does something beyond typing: Enter, Return, Space, Escape, or a
// key with Ctrl.
bool isActionKey(const QKeyEvent& event);

// Whether `widget` takes typed text: a line or text edit, or a spin box.
bool isTextInput(const QWidget* widget);

}  // namespace zephron
