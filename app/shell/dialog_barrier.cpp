#include "shell/dialog_barrier.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zephron {

DialogBarrier::DialogBarrier(std::unique_ptr<QWidget> dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog.release()) {
    dialog_->setParent(this);
    dialog_->installEventFilter(this);
    connect(dialog_, &QObject::destroyed, this, &QObject::deleteLater);
    setGeometry(parent->rect());
    centreDialog();
    dialog_->show();
    show();
    raise();
    dialog_->setFocus();
}

void DialogBarrier::dismiss() {
    if (dialog_) dialog_->close();
}

void DialogBarrier::centreDialog() {
    if (!dialog_) return;
    QSize size = dialog_->sizeHint().isValid() ? dialog_->sizeHint() : dialog_->size();
    size = size.boundedTo(this->size());
    QRect geometry(QPoint(), size);
    geometry.moveCenter(rect().center());
    dialog_->setGeometry(geometry);
}

bool DialogBarrier::isOutsideDialog(QPoint point) const {
    return dialog_ && rect().contains(point) && !dialog_->geometry().contains(point);
}

void DialogBarrier::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreDialog();
}

void DialogBarrier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kColour);
}

void DialogBarrier::mousePressEvent(QMouseEvent* event) {
    // Presses the dialog leaves unhandled come up here too; only those outside it count.
    pressedOutside_ =
        event->button() == Qt::LeftButton && isOutsideDialog(event->position().toPoint());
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

bool DialogBarrier::eventFilter(QObject* watched, QEvent* event) {
    // Closing a widget hides it explicitly; a hide that only follows the window (minimising,
    // closing the window) leaves the dialog where it is.
    if (watched == dialog_ && event->type() == QEvent::Hide && dialog_->isHidden()) {
        dialog_->deleteLater();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zephron
