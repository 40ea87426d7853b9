#pragma once
// Tests of the home page: the store on a fresh folder, a manual clock standing at
// 2024-05-13 14:30:00 local time, and the page shown at a chosen size.

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <memory>

#include "features/home/ui/home.h"
#include "features/home/ui/tag_list.h"
#include "store_fixture.h"
#include "uikit/manual_clock.h"
#include "wiring/screens.h"

namespace zephron::hometest {

inline const LocalDateTime kNow =
    LocalDateTime{std::chrono::local_days{std::chrono::year{2024} / std::chrono::May / 13}} +
    std::chrono::hours{14} + std::chrono::minutes{30};

class HomePageTest : public storetest::StoreTest {
  protected:
    // The pointer starts away from every window, whatever a test before moved it onto.
    HomePageTest() { QCursor::setPos(-10000, -10000); }

    ManualClock clock_{kNow};
    ScopedAppClock clockInPlace_{clock_};

    std::unique_ptr<HomePage> showPage(QSize size = {1920, 1080}) {
        auto page = homePage();
        page->resize(size);
        page->show();
        storetest::settle();
        return page;
    }

    // Moves the pointer over the middle of row `index`, as far as the list can tell.
    static void pointAt(TagList* list, int index) {
        const QPointF at = QRectF(list->rowRect(index)).center();
        QMouseEvent move(QEvent::MouseMove, at, list->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
    }
    static void leave(TagList* list) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(list, &event);
    }
};

}  // namespace zephron::hometest
