/*
 * Turns a deadline text into an instant and judges it by comparing that instant with the caller's
 * `now`. Parsing happens in one place, deadlineInstant, and the functions that take a text rely on
 * its empty result when the text names no instant, so none of them needs an error path. Nothing
 * here reads the clock or keeps state, so answers agree when they are given the same `now`.
 */
#include "records/deadline_rules.h"

namespace zephron {
namespace {

using namespace std::chrono;

// Reads `count` decimal digits at `at`; nothing when any of them is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    // The indexing is unchecked: `at + count` must lie within the text, which deadlineInstant
    // ensures by testing the size first.
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<LocalDateTime> deadlineInstant(std::string_view deadline) {
    // "yyyy-MM-dd HH:mm"
    if (deadline.size() != 16 || deadline[4] != '-' || deadline[7] != '-' || deadline[10] != ' ' ||
        deadline[13] != ':') {
        return std::nullopt;
    }
    const auto y = digits(deadline, 0, 4);
    const auto mo = digits(deadline, 5, 2);
    const auto d = digits(deadline, 8, 2);
    const auto h = digits(deadline, 11, 2);
    const auto mi = digits(deadline, 14, 2);
    // Hours and minutes need their own limits because the sum below would carry: 24:00 would
    // become 00:00 of the next day.
    if (!y || !mo || !d || !h || !mi || *h > 23 || *mi > 59) return std::nullopt;
    const year_month_day date{year{*y}, month{unsigned(*mo)}, day{unsigned(*d)}};
    // Rejects days the month lacks: 2024-02-30 has no instant, 2024-02-29 has one.
    if (!date.ok()) return std::nullopt;
    return LocalDateTime{local_days{date}} + hours{*h} + minutes{*mi};
}

bool isAhead(std::string_view deadline, LocalDateTime now) {
    const auto instant = deadlineInstant(deadline);
    return instant && now < *instant;
}

bool isPassed(std::string_view deadline, LocalDateTime now) {
    const auto instant = deadlineInstant(deadline);
    return instant && now > *instant;
}

bool isDueToday(std::string_view deadline, LocalDateTime now) {
    // The instant is tested as well because isPassed is also false for malformed text.
    return deadlineInstant(deadline) && !isPassed(deadline, now) &&
           deadline.substr(0, 10) == localDateText(now);
}

DeadlineRow deadlineRow(std::string_view deadline, LocalDateTime now) {
    // The home page judges every task at every build, so the text is read once here.
    const auto instant = deadlineInstant(deadline);
    return instant ? deadlineRowAt(*instant, now) : DeadlineRow::None;
}

DeadlineRow deadlineRowAt(LocalDateTime instant, LocalDateTime now) {
    // Tested before the day: a 09:00 deadline seen at 10:00 that day is Expired, not DueToday.
    if (now > instant) return DeadlineRow::Expired;
    // A well-formed text's date is its instant's day.
    return floor<days>(instant) == floor<days>(now) ? DeadlineRow::DueToday : DeadlineRow::None;
}

TaskBadge taskBadge(bool isDone, std::string_view deadline, LocalDateTime now) {
    if (isDone) return TaskBadge::Completed;
    if (!deadlineInstant(deadline) || isAhead(deadline, now)) return TaskBadge::Deadline;
    return TaskBadge::Expired;
}

bool canMarkDone(std::string_view deadline, LocalDateTime now) { return !isPassed(deadline, now); }

bool isDoneOffered(bool isDone, std::string_view deadline, LocalDateTime now) {
    return !isDone && canMarkDone(deadline, now);
}

}  // namespace zephron
