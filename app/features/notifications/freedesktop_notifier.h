#pragma once
// Notifications through the freedesktop notification service (org.freedesktop.Notifications) on
// a D-Bus connection, the session bus in the program. Every call is asynchronous, so a slow or
// missing service never holds up the window. The service is first asked whether it reads markup
// in a notification's body, so that a task's text always shows as typed; a notification asked
// for meanwhile waits for that answer. No bus, no service, or a service that fails the call: the
// notification is reported as not delivered.

#include <QDBusConnection>
#include <QObject>
#include <optional>
#include <set>
#include <vector>

#include "features/notifications/desktop_notifier.h"

namespace zephron {

class FreedesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
  public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    // The action a click on the notification itself invokes.
    static constexpr const char* kDefaultAction = "default";

    explicit FreedesktopNotifier(QDBusConnection connection);

    void show(const DesktopNotification& notification, Delivered delivered) override;

    // Whether a call to the service still waits for its answer, or a notification waits to be
    // sent.
    bool isWaitingForTheService() const { return callsInFlight_ > 0 || !waiting_.empty(); }

  private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

  private:
    struct Waiting {
        DesktopNotification notification;
        Delivered delivered;
    };

    void askForCapabilities();
    void send(const DesktopNotification& notification, Delivered delivered);

    QDBusConnection connection_;
    // Known once the service has answered; asked again after a failure, as a service may start
    // later.
    std::optional<bool> readsBodyMarkup_;
    bool asking_ = false;
    std::vector<Waiting> waiting_;
    int callsInFlight_ = 0;
    // Ids of this program's notifications that the service still shows.
    std::set<uint> shown_;
};

}  // namespace zephron
