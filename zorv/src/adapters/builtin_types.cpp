/*
 * Turns a microsecond count into date-time text with integer arithmetic alone, and checks and
 * normalises the decimal text behind a big integer. DateTime::toString() shifts the count to local
 * time unless it is UTC, splits it into days and time of day, and converts the days to a calendar
 * date. BigInt's constructor validates before it canonicalises, and its equality relies on that
 * stored form.
 */
#include "zorv/builtin_types.h"

#include <cstdio>
#include <cstdlib>

#include "platform/local_time.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Rounds towards negative infinity where plain division rounds towards zero: -1 divided by a day
// gives -1, not 0, so the remainder left for the time of day is never negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Proleptic Gregorian date of a day count since 1970-01-01.
CivilDate civilFromDays(std::int64_t days) {
    // Moves the origin to 1 March of year 0, so that a leap day falls at the end of its counted
    // year. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306, shifted month 10,
    // hence 1 January; January and February then add one to the year, giving 1970.
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// At least four digits, the sign before the padding.
std::string yearText(std::int64_t year) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04lld", year < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(year)));
    return text;
}

bool isDecimal(const std::string& text) {
    const std::size_t digitsFrom = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (text.size() == digitsFrom) return false;
    for (std::size_t i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// Without leading zeros, and "0" rather than "-0".
std::string canonicalDecimal(const std::string& text) {
    // Needs text that isDecimal() accepted, so there is a first character and at least one digit.
    // "-007" becomes "-7".
    const bool negative = text[0] == '-';
    const std::size_t digitsFrom = negative ? 1 : 0;
    const std::size_t firstNonZero = text.find_first_not_of('0', digitsFrom);
    if (firstNonZero == std::string::npos) return "0";
    std::string canonical = negative ? "-" : "";
    canonical.append(text, firstNonZero);
    return canonical;
}

}  // namespace

bool DateTime::equals(const Object& other) const {
    const auto* dateTime = dynamic_cast<const DateTime*>(&other);
    // The same instant with a different UTC flag is unequal.
    return dateTime && dateTime->micros_ == micros_ && dateTime->utc_ == utc_;
}

std::string DateTime::toString() const {
    std::int64_t micros = micros_;
    if (!utc_) {
        micros +=
            platform::localUtcOffsetSeconds(floorDiv(micros_, kMicrosPerSecond)) * kMicrosPerSecond;
    }
    const std::int64_t days = floorDiv(micros, kMicrosPerDay);
    const std::int64_t ofDay = micros - days * kMicrosPerDay;
    const CivilDate date = civilFromDays(days);
    const auto seconds = static_cast<int>(ofDay / kMicrosPerSecond);
    const auto subsecond = static_cast<int>(ofDay % kMicrosPerSecond);

    char text[64];
    std::snprintf(text, sizeof text, "-%02d-%02d %02d:%02d:%02d.%03d", date.month, date.day,
                  seconds / 3600, seconds / 60 % 60, seconds % 60, subsecond / 1000);
    std::string out = yearText(date.year) + text;
    // Microseconds appear only when not zero: 5000 prints ".005", 5001 prints ".005001".
    if (subsecond % 1000 != 0) {
        std::snprintf(text, sizeof text, "%03d", subsecond % 1000);
        out += text;
    }
    if (utc_) out += 'Z';
    return out;
}

BigInt::BigInt(std::string decimal) {
    if (!isDecimal(decimal)) throw FormatError("Could not parse BigInt: " + decimal);
    decimal_ = canonicalDecimal(decimal);
}

bool BigInt::equals(const Object& other) const {
    const auto* bigInt = dynamic_cast<const BigInt*>(&other);
    return bigInt && bigInt->decimal_ == decimal_;
}

}  // namespace zorv
