#pragma once
// Two-way sync of the records with a CalDAV server, one pass at a time: the records and the last
// synced copies are read on the owner thread, the server is read and written on a worker thread
// of the pass's own (sync_pass.h), and the outcome is put into the records and the copies back on
// the owner thread. The owner thread never waits for the network. The password is held in memory
// for the passes and goes nowhere else.

#include <zorv/box.h>
#include <zorv/future.h>
#include <zorv/value.h>

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/sync/caldav_client.h"
#include "features/sync/sync_pass.h"
#include "records/local_time.h"

class QThread;

namespace zephron::sync {

struct SyncSettings {
    DavAccount account;
    CalDavClientOptions options;
    // The local wall time now.
    std::function<LocalDateTime()> now;
    // The identifier of a tag that arrives from the server.
    std::function<std::string()> newId = newRecordId;
    // The alien prefix of a tag that arrives without pictures.
    std::function<std::string()> alien;
};

// What a pass did, for the status the user sees.
struct SyncReport {
    PassCounts counts;
    // Calendars that deleted nothing here; see CalendarProblem.
    std::vector<CalendarProblem> problems;
    // Why the pass failed; none when it completed.
    std::optional<DavError> error;
    // HTTP requests the pass sent.
    int requests = 0;
    // When it finished.
    LocalDateTime finishedAt;
};

class SyncEngine final : public QObject {
    Q_OBJECT
  public:
    explicit SyncEngine(SyncSettings settings, QObject* parent = nullptr);
    // Waits for a pass under way to end its worker (the records are not touched by it then).
    ~SyncEngine() override;

    // Starts a pass unless one is under way; returns whether it started.
    bool syncNow();
    bool isRunning() const { return running_; }
    // The last pass's report, none before the first one ends.
    const std::optional<SyncReport>& lastReport() const { return lastReport_; }
    // The sync log, oldest line first, as last read or written.
    const std::vector<std::string>& log() const { return log_; }

    // The user's "upload again" for a calendar that deleted nothing here: the tag's tasks are
    // forgotten as synced, so the next pass sends them all again (with If-None-Match), to a
    // calendar made anew where the old one is gone. "Delete here" is the tag's own deletion, which
    // the next pass carries to the server. Meant between passes.
    static zorv::Future<void> uploadAgain(const CalendarProblem& problem);

  signals:
    void finished(const zephron::sync::SyncReport& report);

  private:
    void startPass(zorv::Box<zorv::Value> box);
    void finishPass(zorv::Box<zorv::Value> box, const SyncedCopies& before,
                    const PassOutcome& outcome, int requests);
    void endWith(SyncReport report);

    SyncSettings settings_;
    bool running_ = false;
    QPointer<QThread> worker_;
    std::optional<SyncReport> lastReport_;
    std::vector<std::string> log_;
};

}  // namespace zephron::sync
