#pragma once
// Keys as the window system delivers them to the focused widget, for the tests of input taken
// once: a tap (a press and a release) and a key held down. X11 repeats a held key as a release
// and a press that share their time stamp, and the toolkit marks few of them as repeats, so a
// held key is played here with no repeat marked at all, the hardest case: the first press, then
// after the system's delay a release and a press at one time stamp, again and again.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>

#include "store_fixture.h"
#include "uikit/manual_clock.h"

namespace zephron::heldkey {

using namespace std::chrono_literals;

// X11's default: the first repeat 660 ms after the press, then one every 40 ms.
inline constexpr std::chrono::milliseconds kRepeatDelay{660};
inline constexpr std::chrono::milliseconds kRepeatInterval{40};

// The window system's clock: time stamps of the key events, moved with the app clock.
class KeyboardTime {
  public:
    explicit KeyboardTime(ManualClock& clock) : clock_(clock) {}

    // Sends `type` of `key` to the widget with the keyboard, stamped now.
    void send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused) return;
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent event(type, key, modifiers, text);
        event.setTimestamp(stamp_);
        QApplication::sendEvent(focused, &event);
    }
    // A press and a release, `gap` after the last key (what each changed shown in between).
    void tap(Qt::Key key, std::chrono::milliseconds gap = 1000ms) {
        pass(gap);
        send(QEvent::KeyPress, key);
        storetest::settle();
        pass(80ms);
        send(QEvent::KeyRelease, key);
        storetest::settle();
    }
    // `key` held down for `held`, `gap` after the last key: the first press, then the repeats the
    // system makes in that time, each a release and a press at one time stamp, then the release.
    void hold(Qt::Key key, std::chrono::milliseconds held, std::chrono::milliseconds gap = 1000ms) {
        pass(gap);
        send(QEvent::KeyPress, key);
        storetest::settle();
        std::chrono::milliseconds down = kRepeatDelay;
        pass(kRepeatDelay);
        for (; down < held; down += kRepeatInterval) {
            send(QEvent::KeyRelease, key);
            send(QEvent::KeyPress, key);
            storetest::settle();
            pass(kRepeatInterval);
        }
        send(QEvent::KeyRelease, key);
        storetest::settle();
    }

  private:
    // Steady time moves on; the wall clock the records read stays.
    void pass(std::chrono::milliseconds time) {
        const LocalDateTime now = clock_.now();
        clock_.advance(time);
        clock_.setNow(now);
        stamp_ += static_cast<quint64>(time.count());
    }

    ManualClock& clock_;
    quint64 stamp_ = 1'000'000;
};

}  // namespace zephron::heldkey
