#include "wiring/my_app.h"

#include <zorv/zorv.h>

#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

#include "wiring/undo_controls.h"

namespace zephron {
namespace {

// On a screen too small for kRestoredSize, the restored window leaves this share of it free.
constexpr double kRestoredShareOfSmallScreen = 0.85;

}  // namespace

MyApp::MyApp(std::unique_ptr<QWidget> home) : QWidget(nullptr), navigator_(new Navigator(this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowFlag(Qt::FramelessWindowHint);
    // The window paints all of itself black, so the toolkit's background fill beneath would only
    // be overdrawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    navigator_->replace(std::move(home), std::chrono::milliseconds::zero());
    new UndoControls(*navigator_);
}

QRect MyApp::restoredGeometry(const QRect& available) {
    const QSize room = (QSizeF(available.size()) * kRestoredShareOfSmallScreen).toSize();
    QRect geometry(QPoint(), kRestoredSize.boundedTo(room));
    geometry.moveCenter(available.center());
    return geometry;
}

void MyApp::showMaximisedOnScreen() {
    const QRect available = screen()->availableGeometry();
    // The geometry at the moment the window is maximised is the one it restores to.
    setGeometry(restoredGeometry(available));
    navigator_->setGeometry(QRect(QPoint(), available.size()));
    contentSizeHeld_ = true;
    showMaximized();
}

void MyApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The restored size reaches a window that is about to be maximised before its maximised size
    // does; its content waits for the size it is shown at.
    if (contentSizeHeld_ && !isVisible()) return;
    contentSizeHeld_ = false;
    navigator_->setGeometry(rect());
}

void MyApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!firstFrameShown_ && isVisible()) {
        firstFrameShown_ = true;
        emit firstFrameShown();
    }
}

void MyApp::closeEvent(QCloseEvent* event) {
    // Boxes are neither closed nor compacted: their files only need every queued write.
    zorv::Zorv().waitForPendingWrites();
    QWidget::closeEvent(event);
}

}  // namespace zephron
