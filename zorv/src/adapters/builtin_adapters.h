#pragma once
// The three adapters every store has: date-times with and without time zone, big integers.

#include <memory>

#include "zorv/builtin_types.h"
#include "zorv/format.h"
#include "zorv/type_adapter.h"
#include "zorv/type_registry.h"

namespace zorv {

// Type id 18: milliseconds since the epoch as an int, then a bool that is true for UTC.
class DateTimeWithTimezoneAdapter final : public TypeAdapter<DateTime> {
  public:
    int typeId() const override {
        return format::typeIdByte(format::ValueTypeId::DateTimeWithTimeZone);
    }
    std::shared_ptr<DateTime> read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const DateTime& value) override;
};

// Type id 16: milliseconds since the epoch as an int; read back in local time.
class DateTimeAdapter final : public TypeAdapter<DateTimeWithoutTZ> {
  public:
    int typeId() const override {
        return format::typeIdByte(format::ValueTypeId::DateTimeWithoutTimeZone);
    }
    std::shared_ptr<DateTimeWithoutTZ> read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const DateTimeWithoutTZ& value) override;
};

// Type id 17: one byte with the length of the decimal text, then the text. Writing a text of
// more than 255 characters throws TypeError.
class BigIntAdapter final : public TypeAdapter<BigInt> {
  public:
    int typeId() const override { return format::typeIdByte(format::ValueTypeId::BigInt); }
    std::shared_ptr<BigInt> read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const BigInt& value) override;
};

// Registers the three as internal adapters, in the order 18, 16, 17.
void registerBuiltinAdapters(TypeRegistryImpl& registry);

}  // namespace zorv
