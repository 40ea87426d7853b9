#pragma once
// The desktop notifications of deadlines while the program runs. Made once the window has shown
// its first frame: it opens the box of announced deadlines, announces at once the deadlines that
// passed without a notification (while the program was closed, or ran with no notification
// service), and then checks the clock twice a second, so that a
// deadline is announced well within a second of its minute starting. Clicking a notification
// brings the window forward. The clock is appClock(): tests drive it.

#include <QObject>
#include <QWidget>
#include <chrono>
#include <memory>

#include "features/notifications/deadline_announcer.h"
#include "features/notifications/desktop_notifier.h"
#include "uikit/app_clock.h"

namespace zephron {

class DeadlineNotifications final : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kCheckPeriod{500};

    DeadlineNotifications(QWidget& window, std::unique_ptr<DesktopNotifier> notifier);
    ~DeadlineNotifications() override;

    // Whether the box of announced deadlines is open and the checks run.
    bool isRunning() const { return announcer_ != nullptr; }

  private:
    void start(const zorv::Box<zorv::Value>& announced);
    void bringWindowForward();

    QWidget& window_;
    std::unique_ptr<DeadlineAnnouncer> announcer_;
    std::unique_ptr<RunningTimer> checks_;
    // Goes first, and with it every answer still owed to the announcer.
    std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace zephron
