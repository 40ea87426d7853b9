#include "features/notifications/notification_texts.h"

#include <QStringList>

#include "records/user_text.h"

namespace zephron {
namespace {

// A summary is one line; the rest of a task's text is in the program.
constexpr int kSummaryTitleLength = 80;
// A summary of several deadlines names this many tasks and counts the rest.
constexpr std::size_t kSummaryListed = 5;

// The first line of `text`, cut to `length`, isolated from the words around it.
QString firstLine(const std::string& text, int length) {
    QString line = shownText(text).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.size() > length) line = line.left(length - 1) + QChar(0x2026);
    return isolated(line);
}

// The first few of `tasks`, one line each, and how many more there are.
QString summaryLines(const std::vector<PendingDeadline>& tasks) {
    QStringList lines;
    for (std::size_t i = 0; i < tasks.size() && i < kSummaryListed; ++i) {
        lines << QStringLiteral("%1 (%2), due %3")
                     .arg(firstLine(tasks[i].title, kSummaryTitleLength),
                          isolated(shownText(tasks[i].tagName)),
                          QString::fromStdString(tasks[i].deadline));
    }
    if (tasks.size() > kSummaryListed) {
        lines << QStringLiteral("and %1 more").arg(tasks.size() - kSummaryListed);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

DesktopNotification arrivedNotification(const PendingDeadline& task) {
    const QString summary =
        task.remindBefore > 0 ? QStringLiteral("Reminder: %1") : QStringLiteral("Deadline: %1");
    return {summary.arg(firstLine(task.title, kSummaryTitleLength)),
            QStringLiteral("Tag: %1\nDue %2")
                .arg(isolated(shownText(task.tagName)), QString::fromStdString(task.deadline))};
}

DesktopNotification arrivedTogetherNotification(const std::vector<PendingDeadline>& arrived) {
    return {QStringLiteral("%1 deadlines have come").arg(arrived.size()), summaryLines(arrived)};
}

DesktopNotification missedNotification(const std::vector<PendingDeadline>& missed) {
    const QString summary =
        missed.size() == 1
            ? QStringLiteral("A deadline passed without a notification")
            : QStringLiteral("%1 deadlines passed without a notification").arg(missed.size());
    return {summary, summaryLines(missed)};
}

}  // namespace zephron
