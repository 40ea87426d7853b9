#pragma once
// Tests of the tag editor: the store on a fresh folder, the clock standing at 2024-05-13 14:30,
// and an active window whose navigator shows a blank page that the editor opens over.

#include <QApplication>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

#include "features/tags/ui/tag_editor.h"
#include "store_fixture.h"
#include "uikit/dialog_frame.h"
#include "uikit/manual_clock.h"
#include "uikit/navigator.h"

namespace zephron::editortest {

using namespace std::chrono;
using namespace std::chrono_literals;

inline const LocalDateTime kNow =
    LocalDateTime{local_days{year{2024} / May / 13}} + hours{14} + minutes{30};

inline void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class EditorTest : public storetest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        navigator_.resize(1920, 1080);
        navigator_.show();
        navigator_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator_));
        navigator_.replace(std::make_unique<QWidget>(), 0ms);
    }
    void TearDown() override {
        while (navigator_.dismissTopDialog()) {
        }
        runDeferredDeletes();
        StoreTest::TearDown();
    }

    // The tag editor on top, if it is the top dialog.
    TagEditor* editorOnTop() const {
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        return frame ? qobject_cast<TagEditor*>(frame->content()) : nullptr;
    }
    // Opens the editor over the current page as addTag does, and looks at it.
    TagEditor* open(std::shared_ptr<TagModel> tag = nullptr, RefreshPage refreshPage = {}) {
        zephron::addTag(navigator_.currentScreen(), std::move(tag), std::move(refreshPage));
        lookAtIt();
        return editorOnTop();
    }
    // A user looks at what just opened or changed before clicking on it: steady time passes
    // beyond the double-click interval, so that the next click is not the second of a
    // double-click. "Now", which time stamps and deadlines read, stays where the test put it.
    void lookAtIt() {
        const LocalDateTime now = clock_.now();
        clock_.advance(1s);
        clock_.setNow(now);
    }

    static std::vector<std::shared_ptr<TagModel>> storedTags() {
        std::vector<std::shared_ptr<TagModel>> tags;
        for (auto tag : Boxes::getTags().values()) tags.push_back(tag);
        return tags;
    }
    // Closes the box "tags" (after every open dialog) and opens it again from its file.
    std::vector<std::shared_ptr<TagModel>> reopenedTags() {
        while (navigator_.dismissTopDialog()) {
        }
        runDeferredDeletes();
        waitOnEventLoop(Boxes::getTags().close());
        waitOnEventLoop(zorv::Zorv().openBox<TagModel>("tags"));
        return storedTags();
    }

    ManualClock clock_{kNow};
    ScopedAppClock clockInPlace_{clock_};
    Navigator navigator_;
};

}  // namespace zephron::editortest
