/*
 * Answers notification calls over D-Bus and records them for the tests to read. The constructor
 * puts the object on the connection, Notify then stores each accepted request under a new id, and
 * a test passes that id to click, which sends the signal back to the program.
 */
#include "fake_notification_service.h"

#include <QDBusMessage>

namespace zephron::dbustest {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

FakeNotificationService::FakeNotificationService(QDBusConnection connection,
                                                 QStringList capabilities)
    : connection_(std::move(connection)), capabilities_(std::move(capabilities)) {
    // The object goes first, so whoever sees the name finds it answering; if that fails, the name
    // is not claimed.
    registered_ = connection_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                  connection_.registerService(kService);
}

FakeNotificationService::~FakeNotificationService() {
    connection_.unregisterService(kService);
    connection_.unregisterObject(kPath);
}

void FakeNotificationService::click(uint id, const QString& action) {
    // The second argument is the interface, which has the same name as the service.
    QDBusMessage invoked =
        QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    invoked << id << action;
    connection_.send(invoked);
}

QStringList FakeNotificationService::GetCapabilities() { return capabilities_; }

uint FakeNotificationService::Notify(const QString& appName, uint, const QString& appIcon,
                                     const QString& summary, const QString& body,
                                     const QStringList& actions, const QVariantMap& hints, int) {
    ++asked_;
    if (refusing_) {
        // Once an error reply is sent, Qt ignores the slot's return value, so the caller never
        // sees the 0.
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
        return 0;
    }
    // Counting up before use makes the first id 1; refused requests use up no id.
    received_.push_back({++lastId_, appName, appIcon, summary, body, actions, hints});
    return lastId_;
}

void FakeNotificationService::CloseNotification(uint) {}

}  // namespace zephron::dbustest
