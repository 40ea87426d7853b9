/*
 * Passes notifications to the desktop over asynchronous D-Bus calls and turns the service's
 * signals into clicks. show() sends at once when it is known whether the service reads markup;
 * otherwise the notification joins waiting_ until askForCapabilities() has its answer, which
 * empties the queue through send(). A failed Notify forgets that answer, so the next show() asks
 * again. The ids that Notify returns are kept in shown_, by which the two signal handlers tell
 * this program's notifications from others.
 */
#include "features/notifications/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "uikit/application_identity.h"

namespace zephron {
namespace {

// Let the service keep the notification for as long as it keeps others.
constexpr int kServiceDefaultTimeout = -1;
// A uchar travels as a D-Bus byte, the type the service expects for this hint; an int would go out
// as another type.
constexpr uchar kNormalUrgency = 1;

QDBusMessage serviceCall(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(FreedesktopNotifier::kService),
                                          QString::fromLatin1(FreedesktopNotifier::kPath),
                                          QString::fromLatin1(FreedesktopNotifier::kService),
                                          QString::fromLatin1(method));
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection connection)
    : connection_(std::move(connection)) {
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kPath);
    // Qt finds these slots by the text of their signatures, so a changed parameter list in the
    // header must be changed here too.
    connection_.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                        SLOT(actionInvoked(uint, QString)));
    connection_.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                        SLOT(notificationClosed(uint, uint)));
}

void FreedesktopNotifier::show(const DesktopNotification& notification, Delivered delivered) {
    if (!connection_.isConnected()) {
        reportLater(*this, std::move(delivered), false);
        return;
    }
    if (readsBodyMarkup_) {
        send(notification, std::move(delivered));
        return;
    }
    // Several notifications can queue behind one GetCapabilities call; asking_ keeps a second call
    // from going out meanwhile.
    waiting_.push_back({notification, std::move(delivered)});
    if (!asking_) askForCapabilities();
}

void FreedesktopNotifier::askForCapabilities() {
    asking_ = true;
    ++callsInFlight_;
    // The watcher is a child of the notifier: when the notifier goes first, its callback never
    // runs.
    auto* watcher =
        new QDBusPendingCallWatcher(connection_.asyncCall(serviceCall("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                --callsInFlight_;
                asking_ = false;
                const QDBusPendingReply<QStringList> capabilities = *call;
                // The queue is emptied before any callback runs, because a callback may call
                // show() again and add to waiting_ during the loop.
                std::vector<Waiting> waiting = std::exchange(waiting_, {});
                if (capabilities.isError()) {
                    for (Waiting& each : waiting) each.delivered(false);
                    return;
                }
                // Must be set before the loop below, since send() reads the value without checking
                // that there is one.
                readsBodyMarkup_ = capabilities.value().contains(QStringLiteral("body-markup"));
                for (Waiting& each : waiting) send(each.notification, std::move(each.delivered));
            });
}

void FreedesktopNotifier::send(const DesktopNotification& notification, Delivered delivered) {
    QDBusMessage notify = serviceCall("Notify");
    // For a service that reads markup, "a < b" is sent as "a &lt; b"; otherwise the text goes as
    // it is.
    const QString body = *readsBodyMarkup_ ? notification.body.toHtmlEscaped() : notification.body;
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopId)},
        {QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency)},
    };
    // The order and types are those of the Notify call: 0 replaces no earlier notification, and
    // the actions are a flat list of key and label pairs.
    notify << QStringLiteral("Zephron") << uint(0) << QString::fromLatin1(kDesktopId)
           << notification.summary << body
           << QStringList{QString::fromLatin1(kDefaultAction), QStringLiteral("Open Zephron")}
           << hints << kServiceDefaultTimeout;
    ++callsInFlight_;
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, delivered = std::move(delivered)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                --callsInFlight_;
                const QDBusPendingReply<uint> id = *call;
                if (id.isError()) {
                    // The service went away since it answered; ask again next time.
                    readsBodyMarkup_.reset();
                    delivered(false);
                    return;
                }
                shown_.insert(id.value());
                delivered(true);
            });
}

void FreedesktopNotifier::actionInvoked(uint id, const QString& action) {
    // The signal goes to every client of the service: only this program's notifications count.
    if (shown_.contains(id) && action == QLatin1String(kDefaultAction)) reportClicked();
}

// A closed notification's id is dropped, so the set does not grow and a reused id is not mistaken
// for an old one.
void FreedesktopNotifier::notificationClosed(uint id, uint) { shown_.erase(id); }

}  // namespace zephron
