#include "screen_shots.h"

#include <zorv/zorv.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>

#include "shell/event_loop_wait.h"

namespace zephron::shots {
namespace {

void settle() {
    waitOnEventLoop(zorv::Zorv().flush());
    QCoreApplication::processEvents();
}

}  // namespace

bool writeShot(QWidget& screen, QSize size, const QString& path) {
    screen.resize(size);
    settle();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    screen.render(&image);
    return image.save(path);
}

void hover(QWidget& target) {
    const QPointF centre = QRectF(target.rect()).center();
    QEnterEvent enter(centre, target.mapToGlobal(centre), target.mapToGlobal(centre));
    QApplication::sendEvent(&target, &enter);
}

}  // namespace zephron::shots
