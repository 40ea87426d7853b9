/*
 * Chooses the desktop's notification service over D-Bus or the tray, depending on the platform,
 * and lets notifiers answer later.
 */
#include "features/notifications/desktop_notifier.h"

#include <QDBusConnection>

#include "features/notifications/freedesktop_notifier.h"
#include "features/notifications/tray_notifier.h"

namespace zephron {

// Queued, so the answer comes from the event loop after the caller has returned; it is dropped if
// `context` is destroyed first.
void DesktopNotifier::reportLater(QObject& context, Delivered delivered, bool taken) {
    QMetaObject::invokeMethod(
        &context, [delivered = std::move(delivered), taken] { delivered(taken); },
        Qt::QueuedConnection);
}

std::unique_ptr<DesktopNotifier> makeDesktopNotifier() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus());
#else
    return std::make_unique<TrayNotifier>();
#endif
}

}  // namespace zephron
