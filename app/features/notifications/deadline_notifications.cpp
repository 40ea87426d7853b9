/*
 * Ties the announcer to the program's clock, window and desktop notifier. Nothing is announced
 * until the box has opened; start() then makes the announcer, catches up and begins the regular
 * checks.
 */
#include "features/notifications/deadline_notifications.h"

#include <QPointer>

#include "features/boxes/boxes.h"

namespace zephron {

DeadlineNotifications::DeadlineNotifications(QWidget& window,
                                             std::unique_ptr<DesktopNotifier> notifier)
    : window_(window), notifier_(std::move(notifier)) {
    notifier_->onClicked([this] { bringWindowForward(); });
    // The box may open after this object is destroyed; the pointer is then null and nothing
    // starts.
    QPointer<DeadlineNotifications> self(this);
    AnnouncedDeadlines::open().onComplete(
        [self](const zorv::Future<zorv::Box<zorv::Value>>& opened) {
            // Without the box nothing could be remembered: the program goes on without
            // notifications rather than announce a deadline twice.
            if (self && !opened.hasError()) self->start(opened.get());
        });
}

DeadlineNotifications::~DeadlineNotifications() = default;

void DeadlineNotifications::start(const zorv::Box<zorv::Value>& announced) {
    announcer_ = std::make_unique<DeadlineAnnouncer>(Boxes::getTags(),
                                                     AnnouncedDeadlines(announced), *notifier_);
    // Must come first: announceArrived() would also take deadlines already past, and they would
    // miss the shared summary.
    announcer_->announceMissed(appClock().now());
    announcer_->announceArrived(appClock().now());
    checks_ =
        appClock().every(kCheckPeriod, [this] { announcer_->announceArrived(appClock().now()); });
}

void DeadlineNotifications::bringWindowForward() {
    // Clears only the minimized flag, so a maximized window comes back maximized.
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.raise();
    window_.activateWindow();
}

}  // namespace zephron
