/*
 * Turns timers, the user's edits and explicit requests into calls of `startPass_`, one pass at a
 * time, and each reported end into a status and the next timer. Every trigger ends in run(), which
 * drops both pending timers once no pass is running. passFinished() arms `next_` again, so each
 * started pass must be reported there or the phase stays Running and later requests only set
 * `again_`.
 */
#include "features/sync/sync_scheduler.h"

#include <algorithm>

#include "records/box_list.h"
#include "records/record_changes.h"

namespace zephron::sync {

SyncScheduler::SyncScheduler(std::function<bool()> startPass, SyncTiming timing, QObject* parent)
    : QObject(parent), startPass_(std::move(startPass)), timing_(timing) {
    // The user's own changes of tags and tasks; sync's own, from elsewhere, start nothing.
    connect(&recordChanges(), &RecordChanges::changed, this, [this](const RecordChange& change) {
        if (started_ && change.origin == ChangeOrigin::User && change.box == kTagsBox) {
            runAt(quiet_, timing_.quietTime);
        }
    });
}

SyncScheduler::~SyncScheduler() = default;

void SyncScheduler::start() {
    started_ = true;
    runAt(next_, timing_.afterStart);
}

void SyncScheduler::syncNow() { run(); }

void SyncScheduler::runAt(std::unique_ptr<RunningTimer>& timer, std::chrono::milliseconds delay) {
    // Assigning replaces the timer held before, so each edit restarts the quiet wait: edits at 0 s
    // and 6 s give one pass at 16 s.
    timer = appClock().once(appClock().now() + delay, [this] { run(); });
}

void SyncScheduler::run() {
    if (status_.phase == SyncPhase::Running) {
        again_ = true;
        return;
    }
    quiet_.reset();
    next_.reset();
    if (!startPass_()) return;
    status_.phase = SyncPhase::Running;
    emit statusChanged(status_);
}

void SyncScheduler::passFinished(const SyncReport& report) {
    status_.problems = report.problems;
    if (report.error) {
        ++failures_;
        status_.phase = SyncPhase::Failed;
        status_.failure = QString::fromStdString(report.error->message);
        // Doubled once per failure before this one, up to the longest wait.
        std::chrono::milliseconds wait = timing_.firstRetry;
        // `failures_` already counts this failure, so with the default timing the third waits 4
        // minutes; the seventh reaches 64, which std::min cuts to 60.
        for (int doubled = 1; doubled < failures_ && wait < timing_.longestRetry; ++doubled) {
            wait *= 2;
        }
        runAt(next_, std::min(wait, timing_.longestRetry));
        emit statusChanged(status_);
        if (!failureTold_) {
            failureTold_ = true;
            emit failureToTell(status_.failure);
        }
        // The retry reads the records afresh, so it also serves a request made during the failed
        // pass.
        again_ = false;
        return;
    }
    failures_ = 0;
    failureTold_ = false;
    status_.phase = SyncPhase::Waiting;
    status_.failure.clear();
    status_.lastCompleted = report.finishedAt;
    runAt(next_, timing_.period);
    emit statusChanged(status_);
    if (std::exchange(again_, false)) runAt(quiet_, timing_.quietTime);
}

}  // namespace zephron::sync
