/*
 * Shows notifications as messages of one tray icon, made on the first message that can be shown
 * and reused afterwards. Whether the tray can show messages is asked anew each time, and that
 * answer is what the caller is later told.
 */
#include "features/notifications/tray_notifier.h"

#include "uikit/application_identity.h"

namespace zephron {

TrayNotifier::TrayNotifier() = default;

TrayNotifier::~TrayNotifier() = default;

void TrayNotifier::show(const DesktopNotification& notification, Delivered delivered) {
    const bool canShow =
        QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
    if (canShow) {
        // Made once, so the click signal is connected once too.
        if (!tray_) {
            tray_ = std::make_unique<QSystemTrayIcon>(applicationIcon());
            tray_->setToolTip(QStringLiteral("Zephron"));
            connect(tray_.get(), &QSystemTrayIcon::messageClicked, this,
                    [this] { reportClicked(); });
            tray_->show();
        }
        tray_->showMessage(notification.summary, notification.body, tray_->icon());
    }
    // A tray message has no receipt: shown is taken.
    reportLater(*this, std::move(delivered), canShow);
}

}  // namespace zephron
