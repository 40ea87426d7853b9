/*
 * Layers a screen, a fading picture, dialog barriers and a floating widget, and keeps the keyboard
 * with the topmost open dialog. replace() swaps the screen; showDialog() adds a barrier to
 * barriers_, which loses it when its destroyed signal reaches barrierGone(). While barriers_ is
 * not empty, an application-wide event filter swallows keys meant for what lies beneath. Input and
 * focus follow topBarrier(), so a barrier no longer open but not yet destroyed does not count.
 */
#include "uikit/navigator.h"

#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <algorithm>

#include "uikit/dialog_barrier.h"
#include "uikit/transition_overlay.h"

namespace zephron {
namespace {

// The widget a key or shortcut event is meant for, or null when it is for none.
QWidget* keyTarget(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget;
    // Shortcuts and actions are no widgets themselves: a shortcut stands for its parent, an action
    // for the first widget among the objects it was added to.
    if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) {
        return qobject_cast<QWidget*>(shortcut->parent());
    }
    if (auto* action = qobject_cast<QAction*>(receiver)) {
        const auto objects = action->associatedObjects();
        for (QObject* object : objects) {
            if (auto* widget = qobject_cast<QWidget*>(object)) return widget;
        }
    }
    return nullptr;
}

bool isKeyboardEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
}

}  // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) {}

// Without the disconnect, a barrier's destroyed signal would run barrierGone() on a barriers_ that
// no longer exists.
Navigator::~Navigator() {
    qApp->removeEventFilter(this);
    // The barriers go with the navigator's children, after this part of it is gone.
    for (DialogBarrier* barrier : barriers_) barrier->disconnect(this);
}

// The search starts at the parent, so a navigator passed as `context` does not find itself.
Navigator* Navigator::of(const QWidget* context) {
    for (QWidget* widget = context ? context->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(widget)) return navigator;
    }
    return nullptr;
}

void Navigator::replace(std::unique_ptr<QWidget> screen, std::chrono::milliseconds transition) {
    // A transition still running is cut short, so two pictures never overlap.
    endTransition();
    QPointer<QWidget> leaving = current_;
    current_ = screen.release();
    current_->setParent(this);
    current_->setGeometry(rect());
    current_->show();
    if (leaving && transition > std::chrono::milliseconds::zero()) {
        auto* overlay = new TransitionOverlay(leaving->grab(), transition, this);
        connect(overlay, &TransitionOverlay::finished, this, &Navigator::endTransition);
        overlay_ = overlay;
    }
    // Stacking, bottom to top: the screen, the fading picture, the dialogs, the floating widget.
    current_->lower();
    // A new child starts on top of its siblings, so with dialogs present the picture has to be put
    // under the lowest barrier.
    if (overlay_ && !barriers_.empty()) overlay_->stackUnder(barriers_.front());
    raiseFloating();
    if (leaving) {
        leaving->hide();
        leaving->deleteLater();
    }
}

void Navigator::endTransition() {
    if (!overlay_) return;
    overlay_->hide();
    overlay_->deleteLater();
    // Cleared at once because deleteLater() acts later: isInTransition() turns false now, and a
    // second call finds nothing to do.
    overlay_ = nullptr;
}

QWidget* Navigator::showDialog(std::unique_ptr<QWidget> dialog, DialogFinished finished) {
    // Installed with the first barrier and removed by barrierGone() with the last, so the filter
    // costs nothing while there are no dialogs.
    if (barriers_.empty()) qApp->installEventFilter(this);
    auto* barrier = new DialogBarrier(std::move(dialog), this);
    barriers_.emplace_back(barrier);
    connect(barrier, &DialogBarrier::finished, this,
            [finished = std::move(finished)](DialogEnding ending) {
                if (finished) finished(ending);
            });
    // Only compared, never used: while it is destroyed it is a DialogBarrier no more.
    connect(barrier, &QObject::destroyed, this, [this, barrier] { barrierGone(barrier); });
    barrier->open();
    raiseFloating();
    return barrier->dialog();
}

void Navigator::setFloating(QWidget* widget) {
    // Setting the same widget again only raises it; null deletes the old one and leaves none.
    if (floating_ && floating_ != widget) floating_->deleteLater();
    floating_ = widget;
    raiseFloating();
}

void Navigator::raiseFloating() {
    if (floating_) floating_->raise();
}

void Navigator::giveFocusBack() {
    if (DialogBarrier* barrier = topBarrier()) {
        barrier->takeFocus();
    } else if (current_) {
        current_->setFocus(Qt::OtherFocusReason);
    }
}

bool Navigator::focusNextPrevChild(bool next) {
    if (DialogBarrier* barrier = topBarrier()) return barrier->moveFocus(next);
    return QWidget::focusNextPrevChild(next);
}

void Navigator::barrierGone(const DialogBarrier* barrier) {
    std::erase(barriers_, barrier);
    if (barriers_.empty()) qApp->removeEventFilter(this);
}

DialogBarrier* Navigator::topBarrier() const {
    for (auto it = barriers_.rbegin(); it != barriers_.rend(); ++it) {
        if ((*it)->isOpen()) return *it;
    }
    return nullptr;
}

QWidget* Navigator::topDialog() const {
    DialogBarrier* barrier = topBarrier();
    return barrier ? barrier->dialog() : nullptr;
}

bool Navigator::dismissTopDialog() {
    DialogBarrier* barrier = topBarrier();
    if (!barrier) return false;
    barrier->dismiss();
    return true;
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    if (!isKeyboardEvent(event->type())) return false;
    DialogBarrier* top = topBarrier();
    QWidget* target = keyTarget(watched);
    // With no dialog open, or for a widget in another window, the event passes untouched.
    if (!top || !target || target->window() != window()) return false;
    if (target == top || top->isAncestorOf(target)) return false;
    if (floating_ && (target == floating_ || floating_->isAncestorOf(target))) return false;
    // Meant for the screen or a dialog beneath: it goes nowhere, and the keyboard is given back
    // to the top dialog.
    if (event->type() == QEvent::KeyPress) top->takeFocus();
    return true;
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The screen, the picture and the barriers are resized together, even a replaced screen
    // awaiting deletion. children() also lists objects that are no widgets, hence the cast.
    for (QObject* child : children()) {
        auto* layer = qobject_cast<QWidget*>(child);
        if (layer && layer != floating_) layer->setGeometry(rect());
    }
}

}  // namespace zephron
