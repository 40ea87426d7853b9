#pragma once
// When the program syncs, and what the user is shown of it: a pass shortly after the first frame,
// one after a quiet time once the user changed tags or tasks, one every few minutes, and one on
// "sync now". A pass that fails is tried again after a wait that doubles with each failure, up to
// an hour, and its failure is told once, in plain words, until a pass completes again. Times come
// from appClock(), so tests move them.

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/sync/sync_engine.h"
#include "uikit/app_clock.h"

namespace zephron::sync {

struct SyncTiming {
    std::chrono::milliseconds afterStart{std::chrono::seconds(2)};
    std::chrono::milliseconds quietTime{std::chrono::seconds(10)};
    std::chrono::milliseconds period{std::chrono::minutes(5)};
    std::chrono::milliseconds firstRetry{std::chrono::minutes(1)};
    std::chrono::milliseconds longestRetry{std::chrono::hours(1)};
};

enum class SyncPhase { Waiting, Running, Failed };

// The small state the program shows.
struct SyncStatus {
    SyncPhase phase = SyncPhase::Waiting;
    // When the last pass that completed finished; none before one did.
    std::optional<LocalDateTime> lastCompleted;
    // The last failure in plain words while the phase is Failed.
    QString failure;
    // Calendars that deleted nothing here, for the user to answer.
    std::vector<CalendarProblem> problems;
};

class SyncScheduler final : public QObject {
    Q_OBJECT
  public:
    // `startPass` starts a pass and says whether it did (SyncEngine::syncNow); the pass's end is
    // given to passFinished().
    explicit SyncScheduler(std::function<bool()> startPass, SyncTiming timing = {},
                           QObject* parent = nullptr);
    ~SyncScheduler() override;

    // Begins: the first pass after `afterStart`, then the rest as above. Call once the first frame
    // is on screen.
    void start();
    // A pass now, or as soon as the one under way ends.
    void syncNow();
    // The end of a pass started by `startPass`.
    void passFinished(const SyncReport& report);

    const SyncStatus& status() const { return status_; }

  signals:
    void statusChanged(const zephron::sync::SyncStatus& status);
    // A failure to tell the user: once, not again until a pass has completed.
    void failureToTell(const QString& message);

  private:
    void runAt(std::unique_ptr<RunningTimer>& timer, std::chrono::milliseconds delay);
    void run();

    std::function<bool()> startPass_;
    SyncTiming timing_;
    SyncStatus status_;
    bool started_ = false;
    // A pass was asked for while one ran.
    bool again_ = false;
    int failures_ = 0;
    bool failureTold_ = false;
    std::unique_ptr<RunningTimer> next_;
    std::unique_ptr<RunningTimer> quiet_;
};

}  // namespace zephron::sync
