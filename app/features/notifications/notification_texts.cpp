#include "features/notifications/notification_texts.h"

#include <QStringList>

namespace zephron {
namespace {

// A summary is one line; the rest of a task's text is in the program.
constexpr int kSummaryTitleLength = 80;
// The summary of missed deadlines names this many tasks and counts the rest.
constexpr std::size_t kMissedListed = 5;

QString firstLine(const std::string& text, int length) {
    QString line = QString::fromStdString(text).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.size() > length) line = line.left(length - 1) + QChar(0x2026);
    return line;
}

}  // namespace

DesktopNotification arrivedNotification(const PendingDeadline& task) {
    return {QStringLiteral("Deadline: %1").arg(firstLine(task.title, kSummaryTitleLength)),
            QStringLiteral("Tag: %1\nDue %2")
                .arg(QString::fromStdString(task.tagName), QString::fromStdString(task.deadline))};
}

DesktopNotification missedNotification(const std::vector<PendingDeadline>& missed) {
    const QString summary =
        missed.size() == 1
            ? QStringLiteral("A deadline passed without a notification")
            : QStringLiteral("%1 deadlines passed without a notification").arg(missed.size());
    QStringList lines;
    for (std::size_t i = 0; i < missed.size() && i < kMissedListed; ++i) {
        lines << QStringLiteral("%1 (%2), due %3")
                     .arg(firstLine(missed[i].title, kSummaryTitleLength),
                          QString::fromStdString(missed[i].tagName),
                          QString::fromStdString(missed[i].deadline));
    }
    if (missed.size() > kMissedListed) {
        lines << QStringLiteral("and %1 more").arg(missed.size() - kMissedListed);
    }
    return {summary, lines.join(QLatin1Char('\n'))};
}

}  // namespace zephron
