/*
 * Decides whether a press or key may act, from what was last pressed, where and when. Presses
 * arrive both from the application-wide watcher and from controls that ask, so notePress()
 * recognises one told twice. It groups quick, close presses into a series, and the first control
 * to ask through admitsPress() settles what that series may act on. Keys run through a separate
 * record, and Escape has its own last accepted time. All of this state lives in the one guard.
 */
#include "uikit/input_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include "uikit/app_clock.h"

namespace zephron {
namespace {

std::chrono::milliseconds doubleClickInterval() {
    return std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

// Places this close count as one: a hand's tremble between the clicks of a double-click.
bool isNear(QPointF a, QPointF b) {
    return (a - b).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

// Sees every press and pointer move of the application before any widget does, so the guard
// knows a press even when it lands on a control that does not ask.
class InputWatcher final : public QObject {
  public:
    // Owned by the application and deleted with it, which clears the QPointer in instance(), so a
    // later application object gets a watcher of its own.
    explicit InputWatcher(QObject* application) : QObject(application) {
        application->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                inputGuard().notePress(*static_cast<QMouseEvent*>(event));
                break;
            case QEvent::MouseMove:
                inputGuard().notePointerAt(static_cast<QMouseEvent*>(event)->globalPosition());
                break;
            case QEvent::ApplicationStateChange:
                if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                    Qt::ApplicationActive) {
                    inputGuard().forgetKeysDown();
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// A change away from the pointer, or in a hidden control, leaves the earlier record as it was.
void ChangesUnderPointer::note(const QWidget& control) {
    const std::optional<QPointF> pointer = inputGuard().pointer();
    if (!pointer || !control.isVisible()) return;
    const QRect place(control.mapToGlobal(QPoint(0, 0)), control.size());
    if (!place.contains(pointer->toPoint())) return;
    at_ = inputGuard().now();
    pointer_ = *pointer;
}

bool ChangesUnderPointer::changedUnder(QPointF pointer) const {
    return at_ && inputGuard().isRecent(*at_) && isNear(pointer, pointer_);
}

// The guard can be used before the application object exists; each call then tries again to set up
// the watcher.
InputGuard& InputGuard::instance() {
    static InputGuard guard;
    static QPointer<QObject> watcher;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new InputWatcher(QCoreApplication::instance());
    }
    return guard;
}

InputMoment InputGuard::now() const { return {appClock().steadyTime(), appClockEpoch()}; }

// The epoch is compared first, since times from different clocks say nothing about each other.
// With an interval of 400 ms, 399 ms ago is recent and 400 ms ago is not.
bool InputGuard::isRecent(const InputMoment& earlier) const {
    const InputMoment current = now();
    return current.epoch == earlier.epoch && current.at >= earlier.at &&
           current.at - earlier.at < doubleClickInterval();
}

// Either clock is enough. With an interval of 400 ms, a press handled 900 ms after the last one is
// still quick if their timestamps lie 150 ms apart. The timestamps are unsigned, so the order is
// checked before subtracting.
bool InputGuard::isQuick(const Handled& earlier, const Handled& later) const {
    const bool stamped = earlier.timestamp != 0 && later.timestamp >= earlier.timestamp;
    return isRecent(earlier.moment) ||
           (stamped &&
            std::chrono::milliseconds(later.timestamp - earlier.timestamp) < doubleClickInterval());
}

void InputGuard::notePress(const QMouseEvent& event) {
    const QPointF place = event.globalPosition();
    // A double-click event follows the press it belongs to, and a press left unhandled reaches
    // the parents of the widget it went to: the same press again.
    if (press_ && press_->handled.timestamp == event.timestamp() && press_->place == place) return;
    const Handled handled = handledNow(event.timestamp());
    // Must be worked out before press_ is replaced. Each press is measured against the one just
    // before it, so with an interval of 400 ms three clicks 300 ms apart are one series, though
    // the third comes 600 ms after the first.
    repeats_ = press_ && isQuick(press_->handled, handled) && isNear(press_->place, place);
    press_ = Press{handled, place};
    pointer_ = place;
    // A new series starts with nothing claimed; a repeat keeps the claim that admitsPress()
    // compares with.
    if (!repeats_) claim_.reset();
}

bool InputGuard::admitsPress(const QMouseEvent& event, const PressTarget& target,
                             const ChangesUnderPointer& changes) {
    // Harmless if the watcher has noted this press already, and it guarantees that press_ is set
    // for the code below.
    notePress(event);
    if (!claim_) {
        // The first press of a series that a control asks about. A series whose first press
        // went to no such control acts on nothing.
        const bool admitted = !repeats_ && !changes.changedUnder(press_->place);
        // The outer optional says that a control has asked, the inner one what was granted. A
        // refusal is stored as an empty inner value, so the rest of the series is refused too.
        claim_.emplace(admitted ? std::optional(target) : std::nullopt);
        return admitted;
    }
    // A control deleted since its claim reads as null here, and the null test keeps it from
    // matching a target without a control. A parent asking about a press its child has claimed is
    // refused as well, because the controls differ.
    const std::optional<PressTarget>& claimed = *claim_;
    return claimed && claimed->control && claimed->control == target.control &&
           claimed->place == target.place && claimed->row == target.row &&
           claimed->part == target.part && claimed->rowsVersion == target.rowsVersion;
}

bool InputGuard::noteKey(const QKeyEvent& event, const QObject* receiver) {
    if (event.type() == QEvent::KeyPress) {
        // Repeats count too, so a held Tab keeps renewing the time that isTabbing() checks.
        lastKey_ = event.key();
        lastKeyAt_ = now();
    }
    return keys_.note(event, receiver, QApplication::focusWidget(), now());
}

bool InputGuard::isTabbing() const {
    return (lastKey_ == Qt::Key_Tab || lastKey_ == Qt::Key_Backtab) && isRecent(lastKeyAt_);
}

bool InputGuard::admitsEscape(const QKeyEvent& event) {
    if (isKeyRepeat(event)) return false;
    const Handled handled = handledNow(event.timestamp());
    if (lastEscape_ && isQuick(*lastEscape_, handled)) return false;
    // Only an accepted Escape is stored, so refused ones do not prolong the wait. With an interval
    // of 400 ms and presses at 0, 300 and 500 ms, the second is refused and the third acts.
    lastEscape_ = handled;
    return true;
}

void InputGuard::forget() {
    press_.reset();
    repeats_ = false;
    claim_.reset();
    pointer_.reset();
    lastEscape_.reset();
    keys_.forget();
    // Enough to end isTabbing(), which tests the key before the time.
    lastKey_ = 0;
}

// Taken in screen coordinates, so a control that moves between two presses no longer matches its
// earlier target.
PressTarget wholeControl(QWidget& control) {
    return {&control, QRect(control.mapToGlobal(QPoint(0, 0)), control.size())};
}

}  // namespace zephron
