/*
 * Keeps one chosen quote position per day of the month in the box, so repeated calls on the same
 * day give the same answer. getRandomQuotePosition reads the stored position, draws again when it
 * is out of range or from another day, stamps the day and returns what is stored. The draw itself
 * is passed in as a function.
 */
#include "features/home/ui/quote_of_the_day.h"

#include <random>
#include <string>

#include "features/boxes/store_notices.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

constexpr const char* kPositionKey = "randomquote";
constexpr const char* kTodayKey = "today";

// The stored position, or none for null, an absent key or anything that is not a whole number;
// anything but null or a whole number was written by something else, and is noted for the user.
std::optional<std::size_t> storedPosition(const zorv::Box<zorv::Value>& box) {
    // A negative whole number fails the first test, so it is noted and treated as no position,
    // like a value of the wrong kind.
    const zorv::Value value = box.get(kPositionKey);
    if (value.kind() == zorv::ValueKind::Int && value.asInt() >= 0) {
        return static_cast<std::size_t>(value.asInt());
    }
    if (value.kind() != zorv::ValueKind::Null) {
        storeNotices().noteUnreadable(
            box.name(), kPositionKey,
            QStringLiteral("Zephron drew the quote of the day again in its place."));
    }
    return std::nullopt;
}

void draw(zorv::Box<zorv::Value>& box, std::size_t quoteCount, const DrawBelow& drawBelow) {
    box.put(kPositionKey, static_cast<std::int64_t>(drawBelow(quoteCount)));
}

}  // namespace

std::optional<std::size_t> getRandomQuotePosition(zorv::Box<zorv::Value>& randomquote,
                                                  std::size_t quoteCount, unsigned dayOfMonth,
                                                  const DrawBelow& drawBelow) {
    const std::string today = std::to_string(dayOfMonth);
    // Clearing comes first: the read below then finds no position, so neither branch draws and
    // `drawBelow` is not asked for a number below 0.
    if (quoteCount == 0) randomquote.put(kPositionKey, nullptr);
    if (const std::optional<std::size_t> kept = storedPosition(randomquote)) {
        const zorv::Value keptOn = randomquote.get(kTodayKey);
        const bool sameDay = keptOn.kind() == zorv::ValueKind::String && keptOn.asString() == today;
        // With 5 quotes a kept position of 7 is drawn again even on the same day, while 4 stays.
        if (*kept >= quoteCount || !sameDay) draw(randomquote, quoteCount, drawBelow);
    } else if (quoteCount > 0) {
        draw(randomquote, quoteCount, drawBelow);
    }
    // Written only after the comparison above; stamped earlier, the day would always seem
    // unchanged.
    randomquote.put(kTodayKey, today);
    return storedPosition(randomquote);
}

unsigned dayOfMonth(LocalDateTime time) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
    // Flooring to whole days drops the time, so 23:59 on the 15th still gives 15.
    return static_cast<unsigned>(date.day());
}

std::size_t drawBelowWithRandomSource(std::size_t n) {
    // `n` must be at least 1, since `n - 1` wraps round for 0.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(randomSource());
}

}  // namespace zephron
