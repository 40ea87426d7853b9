#include "shell/my_app.h"

#include <zorv/zorv.h>

#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/frame_canvas.h"

namespace zephron {
namespace {

// The size the window returns to when it is restored from maximised.
constexpr QSize kRestoredSize{1280, 760};

}  // namespace

MyApp::MyApp(std::unique_ptr<QWidget> home) : QWidget(nullptr), navigator_(new Navigator(this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(kRestoredSize);
    // The window paints all of itself black, so the toolkit's background fill beneath would only
    // be overdrawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    navigator_->replace(std::move(home), std::chrono::milliseconds::zero());
    connect(this, &MyApp::firstFrameDrawn, this, &MyApp::onWindowReady, Qt::QueuedConnection);
}

void MyApp::present(FrameCanvas& canvas) {
    // Laid out and drawn at the size it is shown at, so that showing it draws the same layout
    // again rather than a new one.
    if (const QScreen* target = screen()) resize(target->availableGeometry().size());
    // Rendering into an image paints the whole tree without putting anything on screen.
    QImage frame = canvas.take(size(), devicePixelRatioF());
    render(&frame);
}

void MyApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        emit firstFrameDrawn();
    }
}

void MyApp::closeEvent(QCloseEvent* event) {
    // Boxes are neither closed nor compacted: their files only need every queued write.
    zorv::Zorv().waitForPendingWrites();
    QWidget::closeEvent(event);
}

void MyApp::onWindowReady() {
    showMaximized();
}

}  // namespace zephron
