/*
 * Drives a pass through asynchronous steps: syncNow() opens the box of synced copies, startPass()
 * takes snapshots and starts the worker, finishPass() applies and stores the result, and endWith()
 * publishes the report. `running_` spans the whole chain, so every way out has to go through
 * endWith() or no later pass could start. The worker gets copies and shared snapshots and does not
 * touch the engine's members.
 */
#include "features/sync/sync_engine.h"

#include <zorv/write_failure.h>

#include <QThread>
#include <QTimeZone>
#include <memory>

#include "features/sync/sync_apply.h"
#include "records/change_context.h"

namespace zephron::sync {

SyncEngine::SyncEngine(SyncSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

SyncEngine::~SyncEngine() {
    // `worker_` is a QPointer and turns null once the finished thread object is deleted. A pass
    // ended by this wait is not applied, because finishPass() is delivered through the engine's
    // event queue, which goes with it.
    if (worker_) worker_->wait();
}

bool SyncEngine::syncNow() {
    if (running_) return false;
    // Set before the box opens, so that a second call during the opening is refused too.
    running_ = true;
    openSyncedCopiesBox().onComplete(
        [engine = QPointer<SyncEngine>(this)](const zorv::Future<zorv::Box<zorv::Value>>& opened) {
            // The opening may complete after the engine is destroyed; the QPointer is null then.
            if (!engine) return;
            if (opened.hasError()) {
                SyncReport report;
                report.error =
                    DavError{DavErrorKind::ServerError, 0, "The sync state could not be opened.",
                             zorv::failureReason(opened.error())};
                engine->endWith(std::move(report));
                return;
            }
            engine->startPass(opened.get());
        });
    return true;
}

zorv::Future<void> SyncEngine::uploadAgain(const CalendarProblem& problem) {
    return openSyncedCopiesBox().then([problem](zorv::Box<zorv::Value> box) {
        const SyncedCopies before = readSyncedCopies(box);
        SyncedCopies after = before;
        std::erase_if(after.tasks, [&problem](const auto& entry) {
            return entry.second.tagUid == problem.tagUid;
        });
        if (problem.trouble == CalendarTrouble::Gone) {
            // With its copy gone the tag looks never synced, and the next pass creates a calendar
            // for it.
            after.tags.erase(problem.tagUid);
        } else if (const auto tag = after.tags.find(problem.tagUid); tag != after.tags.end()) {
            // The calendar still exists, so the tag keeps its copy. An empty mark never passes for
            // unchanged, which makes the next pass read the calendar again, and without a token it
            // reads it from the start.
            tag->second.changeMark.clear();
            tag->second.syncToken.clear();
        }
        return writeSyncedCopies(box, before, after);
    });
}

void SyncEngine::startPass(zorv::Box<zorv::Value> box) {
    auto before = std::make_shared<const SyncedCopies>(readSyncedCopies(box));
    log_ = before->log;
    auto records = std::make_shared<const LocalRecords>(readLocalRecords(*before));
    // `newId` travels with the settings and is called on the worker for each calendar that arrives
    // as a tag, so it must work off the owner thread.
    const PassSettings pass{settings_.account.serverUrl, QTimeZone::systemTimeZone(),
                            std::chrono::floor<std::chrono::seconds>(instantOf(settings_.now())),
                            settings_.newId};
    auto outcome = std::make_shared<PassOutcome>();
    auto requests = std::make_shared<int>(0);
    QThread* worker = QThread::create([account = settings_.account, options = settings_.options,
                                       records, before, pass, outcome, requests] {
        CalDavClient client(account, options);
        *outcome = runSyncPass(client, *records, *before, pass);
        *requests = client.requestCount();
    });
    worker_ = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With `this` as the context object the slot runs on the engine's thread, after the worker has
    // written `outcome` and `requests`; that is why neither needs a lock.
    connect(worker, &QThread::finished, this, [this, box, before, outcome, requests] {
        finishPass(box, *before, *outcome, *requests);
    });
    worker->start();
}

void SyncEngine::finishPass(zorv::Box<zorv::Value> box, const SyncedCopies& before,
                            const PassOutcome& outcome, int requests) {
    const LocalDateTime now = settings_.now();
    // A pass that stopped on an error is applied as well: its outcome holds what was done up to
    // then, and its copies match that.
    applyOutcome(outcome, ChangeContext{now, ChangeOrigin::Elsewhere, settings_.newId},
                 settings_.alien);
    SyncedCopies after = outcome.copies;
    after.log = before.log;
    // Each line begins with the minute it was written, "yyyy-MM-dd HH:mm".
    const std::string stamp = localDateTimeText(now).substr(0, 16) + "  ";
    for (const std::string& line : outcome.log) after.log.push_back(stamp + line);
    // The check also keeps the subtraction within the vector. With five lines over the limit, the
    // five oldest go.
    if (after.log.size() > kSyncLogKept) {
        after.log.erase(after.log.begin(),
                        after.log.end() - static_cast<std::ptrdiff_t>(kSyncLogKept));
    }
    log_ = after.log;
    writeSyncedCopies(box, before, after);
    endWith({outcome.counts, outcome.problems, outcome.error, requests, now});
}

void SyncEngine::endWith(SyncReport report) {
    report.finishedAt = settings_.now();
    // Cleared, and the report stored, before the signal goes out, so a slot may read lastReport()
    // or call syncNow() at once.
    running_ = false;
    lastReport_ = report;
    emit finished(report);
}

}  // namespace zephron::sync
