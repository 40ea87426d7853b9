/*
 * Builds one message per repair report from the box's name, the number of bytes cut and the path
 * of the file that keeps them.
 */
#include "features/boxes/repair_notice.h"

#include <QDir>

namespace zephron {

QStringList repairNotices(const std::vector<zorv::RepairReport>& reports) {
    QStringList notices;
    for (const zorv::RepairReport& report : reports) {
        // The path passes through UTF-16, so letters outside the system's 8-bit encoding survive.
        const QString sideFile =
            QDir::toNativeSeparators(QString::fromStdU16String(report.sideFile.u16string()));
        notices << QStringLiteral(
                       "The box \"%1\" was damaged. Zephron opened it with everything before "
                       "the damage and kept the %2 bytes it had to cut in %3.")
                       .arg(QString::fromStdString(report.box))
                       .arg(report.bytesSetAside)
                       .arg(sideFile);
    }
    return notices;
}

}  // namespace zephron
