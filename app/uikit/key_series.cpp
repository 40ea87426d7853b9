/*
 * Tells the first press of a key from the repeats of a held one and decides which repeats are
 * dropped. note() is the entry: it recognises an event already judged through seen_, otherwise has
 * classify() compare a press with the key's stored times, and only then overwrites them. Apart
 * from the toolkit's own mark, isRepeat() reads what note() left in seen_, so it must be asked
 * before another event is noted.
 */
#include "uikit/key_series.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "uikit/app_clock.h"

namespace zephron {

bool isActionKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Escape:
            return true;
        default:
            return event.modifiers().testFlag(Qt::ControlModifier);
    }
}

bool isTextInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

bool KeySeries::isSeen(const QKeyEvent& event) const {
    // An address alone proves nothing, since a later event can be built where an earlier one lay;
    // the type, key and time stamp must match too.
    return seen_.event == &event && seen_.type == event.type() && seen_.key == event.key() &&
           seen_.stamp == event.timestamp();
}

bool KeySeries::isSameAsSeen(const QKeyEvent& event, const QObject* receiver) const {
    if (!isSeen(event) || !seen_.receiver || receiver == seen_.receiver) return false;
    // From the window to its widgets, or from a widget up to one of its parents.
    const auto* before = qobject_cast<const QWidget*>(seen_.receiver.data());
    const auto* now = qobject_cast<const QWidget*>(receiver);
    return !before || (now && now->isAncestorOf(before));
}

bool KeySeries::classify(const QKeyEvent& event, Key& key, InputMoment now) const {
    if (event.isAutoRepeat()) return true;
    if (key.down) {
        // Unsigned stamps are subtracted only when in order, or the difference would wrap to a
        // huge value. Without usable stamps the app clock decides, and only within one epoch.
        const bool stamped = key.pressedStamp != 0 && event.timestamp() >= key.pressedStamp;
        const bool soon =
            stamped ? std::chrono::milliseconds(event.timestamp() - key.pressedStamp) < kHeldGap
                    : now.epoch == key.pressed.epoch && now.at - key.pressed.at < kHeldGap;
        if (soon) return true;
    }
    // With a release at 5000, a press at 5004 is a repeat and one at 5005 is not.
    return key.releasedStamp != 0 && event.timestamp() >= key.releasedStamp &&
           std::chrono::milliseconds(event.timestamp() - key.releasedStamp) < kReleaseGap;
}

bool KeySeries::note(const QKeyEvent& event, const QObject* receiver, const QWidget* focus,
                     InputMoment now) {
    if (isSameAsSeen(event, receiver)) {
        seen_.receiver = receiver;
        return seen_.dropped;
    }
    seen_ = Seen{&event, event.type(), event.key(), event.timestamp(), receiver, false, false};
    Key& key = keys_[event.key()];
    if (event.type() == QEvent::KeyRelease) {
        // A release the toolkit knows to be part of a repeat leaves the key down.
        if (!event.isAutoRepeat()) {
            key.down = false;
            key.releasedStamp = event.timestamp();
        }
        return false;
    }
    seen_.repeat = classify(event, key, now);
    key.down = true;
    key.pressed = now;
    key.pressedStamp = event.timestamp();
    if (!seen_.repeat) {
        key.target = focus;
        return false;
    }
    // The target stays that of the first press for the whole series: Enter held since field A is
    // dropped in field B, though B takes text as well.
    seen_.dropped =
        isActionKey(event) && !(key.target && key.target == focus && isTextInput(focus));
    return seen_.dropped;
}

bool KeySeries::isRepeat(const QKeyEvent& event) const {
    return event.isAutoRepeat() || (isSeen(event) && seen_.repeat);
}

void KeySeries::forget() {
    keys_.clear();
    seen_ = {};
}

}  // namespace zephron
