#pragma once
// What the task form offers to choose for a task besides its texts and deadline, and how a
// repeat is told on a task's entry.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "records/recurrence.h"

namespace zephron {

// The repeats offered, in the form's order after "none".
inline constexpr std::array<RepeatFrequency, 5> kRepeatFrequencies{
    RepeatFrequency::Daily, RepeatFrequency::Weekdays, RepeatFrequency::Weekly,
    RepeatFrequency::Monthly, RepeatFrequency::Yearly};

// "none", "every day", "every weekday", "every week", "every month", "every year".
const QStringList& repeatChoiceTexts();
// The place of `frequency` among those texts: 0 for none.
int repeatChoiceIndex(std::optional<RepeatFrequency> frequency);
std::optional<RepeatFrequency> repeatChosenAt(int index);
// What one step of "every N" counts: "day", "week" (weekdays are counted in weeks), "month",
// "year"; plural when `count` is not 1.
QString repeatUnit(RepeatFrequency frequency, int count);

// The reminders offered, in minutes before the deadline: at it, 5 and 15 minutes, an hour, a day.
inline constexpr std::array<int, 5> kRemindBeforeMinutes{0, 5, 15, 60, 1440};
// "at the deadline", "5 min before", ...; and, where `minutes` is none of those (a task from
// elsewhere), its own "N min before" after them.
QStringList remindChoiceTexts(int minutes);
int remindChoiceIndex(int minutes);

// How a task's entry tells its repeat: "↻ every month", "↻ every 2 weeks", "↻ every weekday";
// nothing for a task that does not repeat, or whose rule this program does not follow.
std::optional<QString> repeatLine(const std::optional<std::string>& repeat);

}  // namespace zephron
