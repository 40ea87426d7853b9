/*
 * Connects the change history with the user in both directions. Key presses caught by an
 * application-wide filter, and the buttons of toasts, ask the history to undo, redo or write
 * again; the history's signals come back here and open the next toast. The latest toast opened
 * here is remembered in toast_, so that a later change can dismiss it.
 */
#include "wiring/undo_controls.h"

#include <QApplication>
#include <QKeyEvent>

#include "records/store_access.h"
#include "uikit/input_guard.h"
#include "uikit/navigator.h"
#include "uikit/toast.h"

namespace zephron {
namespace {

enum class HistoryKey { Undo, Redo };

// The modifiers must match exactly once the keypad flag is masked out: Ctrl+Shift+Z is a redo,
// while Ctrl+Alt+Z and Ctrl+Shift+Y give nullopt and stay with the focused widget.
std::optional<HistoryKey> historyKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Z) return HistoryKey::Undo;
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z) {
        return HistoryKey::Redo;
    }
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Y) return HistoryKey::Redo;
    return std::nullopt;
}

}  // namespace

UndoControls::UndoControls(Navigator& navigator, ChangeHistory& history)
    : QObject(&navigator), navigator_(navigator), history_(history) {
    connect(&history_, &ChangeHistory::recorded, this, &UndoControls::recorded);
    connect(&history_, &ChangeHistory::undone, this, [this](const ChangeSummary& change) {
        // The flag is the direction of the button, not of what just happened: after an undo it is
        // false, for a redo.
        tell(QStringLiteral("Undone: ") + change.what, kRedo, change.id, false);
    });
    connect(&history_, &ChangeHistory::redone, this, [this](const ChangeSummary& change) {
        tell(QStringLiteral("Redone: ") + change.what, kUndo, change.id, true);
    });
    connect(&history_, &ChangeHistory::writeFailed, this, &UndoControls::writeFailed);
    connect(&history_, &ChangeHistory::notStoredAnyMore, this,
            [this](const ChangeSummary& change, ChangeSide side) {
                const QString message =
                    side == ChangeSide::Before
                        ? QStringLiteral("Not undone: %1 (changed since through sync)")
                        : QStringLiteral("Not redone: %1 (changed since through sync)");
                toast_ = Toast::open(navigator_, message.arg(change.what), kClose, [] {});
            });
    // Installed on the application, the filter is offered the events of every widget, so
    // eventFilter has to narrow them down itself.
    qApp->installEventFilter(this);
}

UndoControls::~UndoControls() { qApp->removeEventFilter(this); }

void UndoControls::recorded(const ChangeSummary& change) {
    if (change.impact == ChangeImpact::Destructive) {
        tell(change.what, kUndo, change.id, true);
    } else if (toast_) {
        // Its action would be about a change that is no longer the latest.
        toast_->dismiss();
    }
}

void UndoControls::writeFailed(const WriteFailure& failure) {
    const QString message =
        QStringLiteral("Not saved: %1 (%2)")
            .arg(failure.change.what, QString::fromStdString(storeFailureReason(failure.error)));
    // Without an id there is no change to reapply, so the toast can only be closed.
    if (failure.change.id == 0) {
        toast_ = Toast::open(navigator_, message, kClose, [] {});
        return;
    }
    // The action captures the history and not this object, so it needs only the history to be
    // alive when the button is pressed.
    ChangeHistory& history = history_;
    toast_ = Toast::open(
        navigator_, message, kRetry,
        [&history, id = failure.change.id, side = failure.side] { history.reapply(id, side); });
}

void UndoControls::tell(const QString& message, const QString& actionLabel, ChangeId change,
                        bool undoes) {
    ChangeHistory& history = history_;
    // The history may have moved on while the toast stood. With a toast about change 7 and change
    // 8 made since, latest() is 8 and the button does nothing. The second test repeats the
    // direction because an undo just made here can leave the same change next in line for redo.
    toast_ = Toast::open(navigator_, message, actionLabel, [&history, change, undoes] {
        if (undoes && history.latest() == change) history.undo();
        const std::optional<ChangeSummary> next = history.nextRedo();
        if (!undoes && next && next->id == change) history.redo();
    });
}

bool UndoControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<HistoryKey> asked = historyKey(*key);
    // Keys for another top-level window pass through untouched.
    if (!asked || static_cast<QWidget*>(watched)->window() != navigator_.window() ||
        isTextInput(QApplication::focusWidget())) {
        return false;
    }
    // A repeat is swallowed without acting: returning true for it as well keeps a held key from
    // reaching the widget.
    if (!inputGuard().isKeyRepeat(*key)) {
        if (*asked == HistoryKey::Undo) {
            history_.undo();
        } else {
            history_.redo();
        }
    }
    return true;
}

}  // namespace zephron
