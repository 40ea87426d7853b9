/*
 * Encodes and decodes the store's two date-time kinds and its big integers, and registers their
 * adapters. Date-times are stored as milliseconds and come back as microseconds, range-checked
 * both ways; one kind adds a UTC flag. Big integers are stored as decimal text behind a one-byte
 * length. Each read takes its fields in the order the matching write put them.
 */
#include "adapters/builtin_adapters.h"

#include <string>

#include "zorv/zorv_error.h"

namespace zorv {

namespace {

// The date-time range: 100 000 000 days either side of the epoch.
constexpr std::int64_t kMaxMilliseconds = 8'640'000'000'000'000;
constexpr std::size_t kMaxBigIntText = 255;

bool withinTheRange(std::int64_t milliseconds) {
    return milliseconds >= -kMaxMilliseconds && milliseconds <= kMaxMilliseconds;
}

// The milliseconds a date-time is written as, refused outside the range as reading refuses them,
// so that every date-time written reads back.
std::int64_t writtenMilliseconds(const DateTime& value) {
    const std::int64_t milliseconds = value.millisecondsSinceEpoch();
    if (!withinTheRange(milliseconds)) {
        throw TypeError("DateTime is outside valid range: " + std::to_string(milliseconds));
    }
    return milliseconds;
}

std::int64_t readMicroseconds(BinaryReader& reader) {
    const std::int64_t milliseconds = reader.readInt();
    if (!withinTheRange(milliseconds)) {
        throw RangeError("DateTime is outside valid range: " + std::to_string(milliseconds));
    }
    // The check above keeps this product within 64 bits: at the limit, 8.64e15 * 1000 = 8.64e18,
    // below the maximum of about 9.22e18.
    return milliseconds * 1000;
}

}  // namespace

std::shared_ptr<DateTime> DateTimeWithTimezoneAdapter::read(BinaryReader& reader) {
    // Read into a local first: C++ leaves the evaluation order of function arguments open, and the
    // milliseconds come before the flag.
    const std::int64_t micros = readMicroseconds(reader);
    return std::make_shared<DateTime>(micros, reader.readBool());
}

void DateTimeWithTimezoneAdapter::write(BinaryWriter& writer, const DateTime& value) {
    writer.writeInt(writtenMilliseconds(value));
    writer.writeBool(value.isUtc());
}

std::shared_ptr<DateTimeWithoutTZ> DateTimeAdapter::read(BinaryReader& reader) {
    return std::make_shared<DateTimeWithoutTZ>(readMicroseconds(reader));
}

void DateTimeAdapter::write(BinaryWriter& writer, const DateTimeWithoutTZ& value) {
    writer.writeInt(writtenMilliseconds(value));
}

std::shared_ptr<BigInt> BigIntAdapter::read(BinaryReader& reader) {
    const std::uint8_t length = reader.readByte();
    return std::make_shared<BigInt>(reader.readString(length));
}

void BigIntAdapter::write(BinaryWriter& writer, const BigInt& value) {
    const std::string& text = value.toDecimal();
    // The length must fit the one byte read() takes it from: 255 characters pass, 256 are refused
    // before anything is written.
    if (text.size() > kMaxBigIntText) {
        throw TypeError("BigInt too large to store: " + std::to_string(text.size()) + " digits.");
    }
    writer.writeByte(static_cast<int>(text.size()));
    writer.writeString(text, false);
}

void registerBuiltinAdapters(TypeRegistryImpl& registry) {
    // Passing true registers an adapter as internal, under its own typeId() rather than id + 32.
    registry.registerAdapter<DateTime>(std::make_shared<DateTimeWithTimezoneAdapter>(), true);
    registry.registerAdapter<DateTimeWithoutTZ>(std::make_shared<DateTimeAdapter>(), true);
    registry.registerAdapter<BigInt>(std::make_shared<BigIntAdapter>(), true);
}

}  // namespace zorv
