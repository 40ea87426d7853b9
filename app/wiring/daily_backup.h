#pragma once
// The automatic backup: once the window is on screen, and again at each midnight while the
// program runs, a snapshot of every box is written unless the data folder already has one dated
// today (by the app clock) that is not damaged. The store lists the snapshots and writes the new
// one on its I/O worker, so the UI thread never waits for either. A backup that fails (a full disk,
// a read-only folder) is told once in this run, in the toast, and the program goes on; later days
// try again without telling again.

#include <QObject>
#include <QPointer>
#include <memory>

namespace zephron {

class Navigator;
class RunningTimer;

class DailyBackup final : public QObject {
    Q_OBJECT
  public:
    // Checks at once, telling failures over `navigator`.
    explicit DailyBackup(Navigator& navigator);
    ~DailyBackup() override;

  signals:
    // A check is over: a snapshot was written, was not needed, or failed.
    void checked();

  private:
    void check();
    void failed(const std::exception_ptr& error);
    void checkAtNextMidnight();

    QPointer<Navigator> navigator_;
    std::unique_ptr<RunningTimer> midnight_;
    bool failureTold_ = false;
};

}  // namespace zephron
