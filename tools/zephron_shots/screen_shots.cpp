/*
 * Brings a widget to a given size, lets outstanding store and event work finish, and paints it
 * into an image or a file; a home page can be set up for this and sent pointer moves.
 */
#include "screen_shots.h"

#include <zorv/zorv.h>

#include <QApplication>
#include <QMouseEvent>

#include "features/home/ui/home.h"
#include "features/home/ui/tag_list.h"
#include "records/event_loop_wait.h"
#include "wiring/screens.h"

namespace zephron::shots {
namespace {

// The flush comes first, so that events posted while waiting for it are handled before painting.
void settle() {
    waitOnEventLoop(zorv::Zorv().flush());
    QCoreApplication::processEvents();
}

}  // namespace

std::unique_ptr<HomePage> showHomePage(QSize size) {
    auto page = homePage();
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(size);
    page->show();
    return page;
}

QImage paintScreen(QWidget& screen, QSize size) {
    screen.resize(size);
    settle();
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so areas the screen leaves unpainted would
    // otherwise show random pixels.
    image.fill(Qt::black);
    screen.render(&image);
    return image;
}

bool writeShot(QWidget& screen, QSize size, const QString& path) {
    return paintScreen(screen, size).save(path);
}

void pointAt(TagList& rows, int index) {
    const QPointF centre = QRectF(rows.rowRect(index)).center();
    QMouseEvent move(QEvent::MouseMove, centre, rows.mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&rows, &move);
}

}  // namespace zephron::shots
