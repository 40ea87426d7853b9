#include "uikit/dialog_barrier.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

namespace zephron {
namespace {

// The controls in `layer` that Tab reaches, in focus-chain order, after those in `stops`.
void addTabStops(std::vector<QWidget*>& stops, QWidget* layer) {
    for (QWidget* widget = layer->nextInFocusChain(); widget && widget != layer;
         widget = widget->nextInFocusChain()) {
        if (layer->isAncestorOf(widget) && widget->isVisibleTo(layer) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            stops.push_back(widget);
        }
    }
}

}  // namespace

DialogBarrier::DialogBarrier(std::unique_ptr<QWidget> dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog.release()), focusBefore_(QApplication::focusWidget()) {
    setFocusPolicy(Qt::NoFocus);
    dialog_->setParent(this);
    dialog_->installEventFilter(this);
    connect(dialog_, &QObject::destroyed, this, &QObject::deleteLater);
    setGeometry(parent->rect());
}

void DialogBarrier::open() {
    openedAt_ = inputGuard().now();
    fitDialog();
    dialog_->show();
    show();
    raise();
    takeFocus();
}

void DialogBarrier::takeFocus() {
    if (!dialog_) return;
    if (QWidget* focused = dialog_->focusWidget(); focused && dialog_->isAncestorOf(focused)) {
        focused->setFocus(Qt::OtherFocusReason);
    } else {
        dialog_->setFocus(Qt::OtherFocusReason);
    }
}

void DialogBarrier::dismiss() {
    if (!isOpen()) return;
    dismissed_ = true;
    dialog_->close();
}

void DialogBarrier::fitDialog() {
    if (!dialog_) return;
    const QSize hint = dialog_->sizeHint();
    dialog_->resize((hint.isValid() ? hint : dialog_->size()).boundedTo(size()));
    centreDialog();
}

void DialogBarrier::centreDialog() {
    if (!dialog_) return;
    QRect geometry = dialog_->geometry();
    geometry.moveCenter(rect().center());
    dialog_->move(geometry.topLeft());
}

bool DialogBarrier::isOutsideDialog(QPoint point) const {
    return dialog_ && rect().contains(point) && !dialog_->geometry().contains(point);
}

void DialogBarrier::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitDialog();
}

void DialogBarrier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kColour);
}

void DialogBarrier::mousePressEvent(QMouseEvent* event) {
    // Presses the dialog leaves unhandled come up here too; only those outside it count.
    pressedOutside_ =
        event->button() == Qt::LeftButton && isOutsideDialog(event->position().toPoint()) &&
        inputGuard().admitsPress(*event, wholeControl(*this)) && !inputGuard().isRecent(openedAt_);
    event->accept();
}

void DialogBarrier::mouseReleaseEvent(QMouseEvent* event) {
    // A tap is a press and a release on the barrier; a drag that started in the dialog and
    // ended out here is not one.
    const bool tapped = pressedOutside_ && event->button() == Qt::LeftButton &&
                        isOutsideDialog(event->position().toPoint());
    pressedOutside_ = false;
    event->accept();
    if (tapped) dismiss();
}

void DialogBarrier::keyPressEvent(QKeyEvent* event) {
    // Keys the dialog leaves unhandled end here rather than reaching the window.
    event->accept();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        inputGuard().admitsEscape(*event)) {
        dismiss();
    }
}

bool DialogBarrier::focusNextPrevChild(bool next) { return moveFocus(next); }

bool DialogBarrier::moveFocus(bool next) {
    if (!dialog_) return false;
    std::vector<QWidget*> stops;
    addTabStops(stops, dialog_);
    const auto* navigator = qobject_cast<const Navigator*>(parentWidget());
    if (QWidget* floating = navigator ? navigator->floating() : nullptr;
        floating && floating->isVisible()) {
        addTabStops(stops, floating);
    }
    if (stops.empty()) return true;
    const auto current = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    std::ptrdiff_t index = 0;
    if (current != stops.end()) {
        const auto count = static_cast<std::ptrdiff_t>(stops.size());
        index = (current - stops.begin() + (next ? 1 : count - 1)) % count;
    } else if (!next) {
        index = static_cast<std::ptrdiff_t>(stops.size()) - 1;
    }
    stops[static_cast<std::size_t>(index)]->setFocus(next ? Qt::TabFocusReason
                                                          : Qt::BacktabFocusReason);
    return true;
}

void DialogBarrier::dialogClosed() {
    if (closing_) return;
    closing_ = true;
    hide();
    if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
    emit finished(dismissed_ ? Navigator::DialogEnding::Dismissed
                             : Navigator::DialogEnding::Closed);
    dialog_->deleteLater();
}

bool DialogBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dialog_) {
        switch (event->type()) {
            case QEvent::LayoutRequest:
                // Queued, so the dialog's layout has taken its new size hint first.
                QMetaObject::invokeMethod(this, &DialogBarrier::fitDialog, Qt::QueuedConnection);
                break;
            case QEvent::Resize:
                centreDialog();
                break;
            case QEvent::Hide:
                // Closing a widget hides it explicitly; a hide that only follows the window
                // (minimising, closing the window) leaves the dialog where it is.
                if (dialog_->isHidden()) dialogClosed();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zephron
