/*
 * Makes random record identifiers and turns local wall times into UTC change times, rounded down
 * to the millisecond.
 */
#include "records/record_identity.h"

#include <QUuid>

namespace zephron {

std::string newRecordId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

ChangeTime changeTimeAt(LocalDateTime local) {
    return std::chrono::floor<std::chrono::milliseconds>(instantOf(local));
}

}  // namespace zephron
