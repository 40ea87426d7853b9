/*
 * Sets process-wide identity through static setters and assembles the icon from one resource per
 * size.
 */
#include "uikit/application_identity.h"

#include <QGuiApplication>

namespace zephron {

void identifyApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEPHRON_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128}) {
        // Size 32, for example, takes zephron_32.png and is registered as 32 by 32.
        icon.addFile(QStringLiteral(":/assets/icons/zephron_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace zephron
