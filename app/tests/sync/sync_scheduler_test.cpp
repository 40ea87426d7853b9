// When the program syncs: the first pass a little after the start, one after a quiet time once
// the user changed tags or tasks (never for sync's own changes), one every few minutes; a failure
// told once and retried after waits that double up to an hour. Time moves on a ManualClock.

#include "features/sync/sync_scheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "records/record_changes.h"
#include "uikit/manual_clock.h"

namespace zephron::sync {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const LocalDateTime kStart = LocalDateTime{local_days{year{2030} / May / 13}} + 10h;

class SyncSchedulerTest : public ::testing::Test {
  protected:
    // Moves time on, letting the change stream's posted notifications arrive first.
    void advance(milliseconds step) {
        // Change notifications are posted and not delivered at once. Handled after the clock had
        // moved, a change would seem to have come later than it did and shift the quiet time.
        QCoreApplication::processEvents();
        clock_.advance(step);
    }

    // The scheduler waits for passFinished() to end a pass, so a test must call this after each
    // pass before it can expect another.
    void finishPass(std::optional<DavErrorKind> failure = std::nullopt) {
        SyncReport report;
        if (failure) report.error = DavError{*failure, 0, "The server is down.", ""};
        report.finishedAt = clock_.now();
        scheduler_.passFinished(report);
    }

    void userChangedATag(ChangeOrigin origin = ChangeOrigin::User) {
        recordChanges().tell(
            RecordChange{"tags", zorv::Key(0), "uid", RecordChangeKind::Changed, {}, {}, origin});
        QCoreApplication::processEvents();
    }

    // The order of members matters: the manual clock is installed and passes_ set to zero before
    // the scheduler that uses them is built, and they outlive it.
    ManualClock clock_{kStart};
    ScopedAppClock scoped_{clock_};
    int passes_ = 0;
    SyncScheduler scheduler_{[this] { return ++passes_, true; }, SyncTiming{}};
};

TEST_F(SyncSchedulerTest, PassesComeAfterTheStartAfterAQuietTimeAndEveryFewMinutes) {
    userChangedATag();
    advance(1min);
    EXPECT_EQ(passes_, 0) << "nothing before the start";

    scheduler_.start();
    advance(1s);
    EXPECT_EQ(passes_, 0);
    advance(2s);
    EXPECT_EQ(passes_, 1) << "the first pass, a little after the first frame";
    EXPECT_EQ(scheduler_.status().phase, SyncPhase::Running);
    finishPass();
    EXPECT_EQ(scheduler_.status().lastCompleted, clock_.now());

    userChangedATag();
    advance(5s);
    userChangedATag();
    // 14 seconds after the first change but only 9 after the second; two more make 11, and the
    // pass starts.
    advance(9s);
    EXPECT_EQ(passes_, 1) << "the quiet time starts again with each change";
    advance(2s);
    EXPECT_EQ(passes_, 2);
    finishPass();

    userChangedATag(ChangeOrigin::Elsewhere);
    advance(4min + 59s);
    EXPECT_EQ(passes_, 2) << "sync's own changes start nothing";
    advance(2s);
    EXPECT_EQ(passes_, 3) << "every five minutes";

    scheduler_.syncNow();
    EXPECT_EQ(passes_, 3) << "asked during a pass, it waits for the pass";
    finishPass();
    advance(11s);
    EXPECT_EQ(passes_, 4);
}

TEST_F(SyncSchedulerTest, AFailureIsToldOnceAndRetriedAfterWaitsThatDouble) {
    QStringList told;
    QObject::connect(&scheduler_, &SyncScheduler::failureToTell,
                     [&told](const QString& message) { told.push_back(message); });
    scheduler_.start();
    advance(2s);
    finishPass(DavErrorKind::Unreachable);
    EXPECT_EQ(scheduler_.status().phase, SyncPhase::Failed);
    EXPECT_EQ(scheduler_.status().failure, "The server is down.");

    // Each wait is checked from both sides, one second short of it and one second past. After 32
    // minutes doubling would give 64, so the cap of 60 applies and then stays.
    for (const minutes wait : {1min, 2min, 4min, 8min, 16min, 32min, 60min, 60min}) {
        const int before = passes_;
        advance(wait - 1s);
        EXPECT_EQ(passes_, before) << wait.count();
        advance(2s);
        EXPECT_EQ(passes_, before + 1) << wait.count();
        finishPass(DavErrorKind::Unreachable);
    }
    EXPECT_EQ(told, QStringList{"The server is down."}) << "told once, never as a storm";

    advance(61min);
    finishPass();
    EXPECT_EQ(scheduler_.status().phase, SyncPhase::Waiting);
    EXPECT_TRUE(scheduler_.status().failure.isEmpty());
    // The completed pass has ended the run of failures, so the usual five-minute interval applies
    // again.
    advance(5min);
    finishPass(DavErrorKind::WrongCredentials);
    EXPECT_EQ(told.size(), 2) << "a failure after a completed pass is told again";
}

}  // namespace
}  // namespace zephron::sync
