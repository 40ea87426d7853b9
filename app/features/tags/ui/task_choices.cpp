/*
 * Maps repeats and reminder times to the texts and positions of two choice lists, and tells a
 * stored repeat rule as one line. Positions follow the arrays kRepeatFrequencies and
 * kRemindBeforeMinutes, so the texts here must keep the same order as those arrays. The repeat
 * list has "none" in front, which shifts its positions by one; the reminder list has no such
 * shift.
 */
#include "features/tags/ui/task_choices.h"

#include <algorithm>

namespace zephron {

const QStringList& repeatChoiceTexts() {
    static const QStringList texts{QStringLiteral("none"),          QStringLiteral("every day"),
                                   QStringLiteral("every weekday"), QStringLiteral("every week"),
                                   QStringLiteral("every month"),   QStringLiteral("every year")};
    return texts;
}

int repeatChoiceIndex(std::optional<RepeatFrequency> frequency) {
    if (!frequency) return 0;
    const auto at = std::find(kRepeatFrequencies.begin(), kRepeatFrequencies.end(), *frequency);
    // The 1 steps over "none": Weekly, at place 2 of the array, gives 3.
    return 1 + static_cast<int>(at - kRepeatFrequencies.begin());
}

std::optional<RepeatFrequency> repeatChosenAt(int index) {
    // Checked before the cast, since -1 would become a huge index; 0 and anything above 5 also
    // give no repeat.
    if (index < 1 || index > static_cast<int>(kRepeatFrequencies.size())) return std::nullopt;
    return kRepeatFrequencies[static_cast<std::size_t>(index - 1)];
}

QString repeatUnit(RepeatFrequency frequency, int count) {
    QString unit;
    switch (frequency) {
        case RepeatFrequency::Daily:
            unit = QStringLiteral("day");
            break;
        case RepeatFrequency::Weekdays:
        case RepeatFrequency::Weekly:
            unit = QStringLiteral("week");
            break;
        case RepeatFrequency::Monthly:
            unit = QStringLiteral("month");
            break;
        case RepeatFrequency::Yearly:
            unit = QStringLiteral("year");
            break;
    }
    return count == 1 ? unit : unit + QLatin1Char('s');
}

QStringList remindChoiceTexts(int minutes) {
    QStringList texts{QStringLiteral("at the deadline"), QStringLiteral("5 min before"),
                      QStringLiteral("15 min before"), QStringLiteral("1 hour before"),
                      QStringLiteral("1 day before")};
    // An unlisted value gets the index just past the offered ones, which is where its own text is
    // appended: 30 gives index 5, "30 min before".
    if (remindChoiceIndex(minutes) == static_cast<int>(kRemindBeforeMinutes.size())) {
        texts << QStringLiteral("%1 min before").arg(minutes);
    }
    return texts;
}

int remindChoiceIndex(int minutes) {
    const auto at = std::find(kRemindBeforeMinutes.begin(), kRemindBeforeMinutes.end(), minutes);
    return static_cast<int>(at - kRemindBeforeMinutes.begin());
}

std::optional<QString> repeatLine(const std::optional<std::string>& repeat) {
    const std::optional<Recurrence> rule = repeat ? parseRecurrence(*repeat) : std::nullopt;
    if (!rule) return std::nullopt;
    const QString every = QStringLiteral("↻ every ");
    // Weekdays are told apart here because repeatUnit gives them "week", the same as Weekly; an
    // interval of 2 reads "↻ every 2 weeks on weekdays".
    if (rule->frequency == RepeatFrequency::Weekdays) {
        return rule->interval == 1
                   ? every + QStringLiteral("weekday")
                   : every + QStringLiteral("%1 weeks on weekdays").arg(rule->interval);
    }
    const QString unit = repeatUnit(rule->frequency, rule->interval);
    return rule->interval == 1 ? every + unit
                               : every + QStringLiteral("%1 %2").arg(rule->interval).arg(unit);
}

}  // namespace zephron
