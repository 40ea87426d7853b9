#pragma once
// A notification service of the tests' own, registered on a D-Bus connection as
// org.freedesktop.Notifications: it keeps what it is sent and clicks notifications as a user
// would.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace zephron::dbustest {

class FakeNotificationService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    struct Received {
        uint id;
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // Takes the service's name and path on `connection`; `capabilities` is what it says it does.
    explicit FakeNotificationService(QDBusConnection connection,
                                     QStringList capabilities = {QStringLiteral("body"),
                                                                 QStringLiteral("body-markup"),
                                                                 QStringLiteral("actions")});
    ~FakeNotificationService() override;

    bool isRegistered() const { return registered_; }
    // The notifications it showed.
    const std::vector<Received>& received() const { return received_; }
    // How many it was asked to show, refused ones included.
    int asked() const { return asked_; }
    // Makes it answer every later Notify with an error, as a failing service does.
    void refuse() { refusing_ = true; }

    // Invokes `action` of notification `id`, as a click on it does.
    void click(uint id, const QString& action = QStringLiteral("default"));

  public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);

  private:
    QDBusConnection connection_;
    QStringList capabilities_;
    bool registered_ = false;
    bool refusing_ = false;
    int asked_ = 0;
    std::vector<Received> received_;
    uint lastId_ = 0;
};

}  // namespace zephron::dbustest
