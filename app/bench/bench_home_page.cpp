#include "bench_home_page.h"

#include <zorv/zorv.h>

#include <QApplication>
#include <QMouseEvent>

#include "bench_data.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "wiring/screens.h"
#include "wiring/startup.h"

namespace zephron::bench {
namespace {

// Enough for the largest data set's notification entries, a part per turn.
constexpr int kSettlingTurns = 200;

}  // namespace

BenchHomePage::BenchHomePage(int tagCount, int tasksPerTag, int firstTagTasks) {
    waitOnEventLoop(openStartupBoxes(folder_.path(), benchExecutor()));
    if (firstTagTasks > 0) waitOnEventLoop(writeBenchTag(firstTagTasks));
    waitOnEventLoop(writeBenchData(tagCount, tasksPerTag));
    page_ = homePage();
    page_->resize(1920, 1080);
    page_->show();
    waitOnEventLoop(zorv::Zorv().flush());
    // What the page does in later turns of the event loop after its first frame (the rest of
    // the notification entries, the pictures) is done before anything is measured.
    for (int turn = 0; turn < kSettlingTurns; ++turn) QCoreApplication::processEvents();
}

BenchHomePage::~BenchHomePage() {
    page_.reset();
    // The store outlives the page; its boxes must not outlive the executor and the folder.
    waitOnEventLoop(closeListedBoxes());
}

void BenchHomePage::pointAt(int index) const {
    TagList* rows = page_->tagsPanel()->list();
    const QPointF at = QRectF(rows->rowRect(index)).center();
    QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(rows, &move);
}

void BenchHomePage::leaveList() const {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page_->tagsPanel()->list(), &leave);
}

}  // namespace zephron::bench
