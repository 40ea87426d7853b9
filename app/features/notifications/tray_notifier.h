#pragma once
// Notifications as messages from an icon in the system tray, for desktops without the
// freedesktop service (Windows, macOS). The icon is put in the tray with the first message. A
// desktop without a tray that shows messages takes none.

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "features/notifications/desktop_notifier.h"

namespace zephron {

class TrayNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
  public:
    TrayNotifier();
    ~TrayNotifier() override;

    void show(const DesktopNotification& notification, Delivered delivered) override;

  private:
    std::unique_ptr<QSystemTrayIcon> tray_;
};

}  // namespace zephron
