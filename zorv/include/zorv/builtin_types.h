#pragma once
// Value types with built-in adapters: date-times (with and without time zone) and big integers.

#include <cstdint>
#include <string>

#include "zorv/value.h"

namespace zorv {

// An instant with microsecond precision, marked as UTC or local time.
class DateTime : public Object {
  public:
    DateTime(std::int64_t microsecondsSinceEpoch, bool isUtc)
        : micros_(microsecondsSinceEpoch), utc_(isUtc) {}

    std::int64_t microsecondsSinceEpoch() const { return micros_; }
    std::int64_t millisecondsSinceEpoch() const { return micros_ / 1000; }
    bool isUtc() const { return utc_; }

    bool equals(const Object& other) const override;
    std::string typeName() const override { return "DateTime"; }
    std::string toString() const override;

  private:
    std::int64_t micros_;
    bool utc_;
};

// A date-time stored without its time zone; read back in local time.
class DateTimeWithoutTZ final : public DateTime {
  public:
    explicit DateTimeWithoutTZ(std::int64_t microsecondsSinceEpoch)
        : DateTime(microsecondsSinceEpoch, false) {}
    std::string typeName() const override { return "DateTimeWithoutTZ"; }
};

// An integer of any size, kept as its canonical decimal text ("-12345", "0").
class BigInt final : public Object {
  public:
    // Throws FormatError unless `decimal` is an optional "-" followed by digits.
    explicit BigInt(std::string decimal);

    const std::string& toDecimal() const { return decimal_; }
    bool equals(const Object& other) const override;
    std::string typeName() const override { return "BigInt"; }
    std::string toString() const override { return decimal_; }

  private:
    std::string decimal_;
};

}  // namespace zorv
