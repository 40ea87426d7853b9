/*
 * Screens and dialog barriers are all children of one widget, and their stacking order decides
 * what covers what. replace() puts the new screen under the lowest barrier and either retires the
 * old one at once or fades the new one in over it; finishTransition() then clears up, whether the
 * fade ran out or another replace() cut it short.
 */
#include "shell/navigator.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include "shell/dialog_barrier.h"

namespace zephron {

Navigator::Navigator(QWidget* parent) : QWidget(parent) {}

// The search starts at the parent, so a navigator passed as `context` does not find itself.
Navigator* Navigator::of(const QWidget* context) {
    for (QWidget* widget = context ? context->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(widget)) return navigator;
    }
    return nullptr;
}

void Navigator::replace(std::unique_ptr<QWidget> screen, std::chrono::milliseconds transition) {
    // Ending an earlier fade first means that `leaving_` holds one screen at most and no older one
    // is forgotten.
    finishTransition();
    QWidget* leaving = current_;
    current_ = screen.release();
    current_->setParent(this);
    current_->setGeometry(rect());
    current_->show();
    // Above every screen, below every open dialog.
    if (DialogBarrier* barrier = lowestBarrier()) {
        current_->stackUnder(barrier);
    } else {
        current_->raise();
    }
    if (!leaving) return;
    if (transition <= std::chrono::milliseconds::zero()) {
        retire(leaving);
        return;
    }
    leaving_ = leaving;
    fadeEffect_ = new QGraphicsOpacityEffect(current_);
    fadeEffect_->setOpacity(0);
    current_->setGraphicsEffect(fadeEffect_);
    fade_ = new QPropertyAnimation(fadeEffect_, "opacity", this);
    fade_->setDuration(static_cast<int>(transition.count()));
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(fade_, &QAbstractAnimation::finished, this, &Navigator::finishTransition);
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigator::finishTransition() {
    if (fade_) {
        QPropertyAnimation* fade = fade_;
        // Cleared before stop(), so that a finished signal sent from there finds no fade to stop
        // again.
        fade_ = nullptr;
        fade->stop();
    }
    // Removing the effect also deletes it, and the screen is painted directly again.
    if (fadeEffect_ && current_) current_->setGraphicsEffect(nullptr);
    if (leaving_) {
        retire(leaving_);
        leaving_ = nullptr;
    }
}

void Navigator::retire(QWidget* screen) {
    screen->hide();
    // Deletion waits for the event loop, so a screen whose own handler called replace() outlives
    // that call.
    screen->deleteLater();
}

QWidget* Navigator::showDialog(std::unique_ptr<QWidget> dialog) {
    auto* barrier = new DialogBarrier(std::move(dialog), this);
    return barrier->dialog();
}

DialogBarrier* Navigator::lowestBarrier() const {
    for (QObject* child : children()) {
        if (auto* barrier = qobject_cast<DialogBarrier*>(child)) return barrier;
    }
    return nullptr;
}

QWidget* Navigator::topDialog() const {
    const QObjectList& layers = children();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        auto* barrier = qobject_cast<DialogBarrier*>(*it);
        // A closed dialog stays a child, hidden, until its deferred deletion; it no longer counts
        // as open.
        if (barrier && barrier->dialog() && !barrier->dialog()->isHidden())
            return barrier->dialog();
    }
    return nullptr;
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Barriers are resized too, and each centres its dialog again in its own resize event.
    for (QObject* child : children()) {
        if (auto* layer = qobject_cast<QWidget*>(child)) layer->setGeometry(rect());
    }
}

}  // namespace zephron
