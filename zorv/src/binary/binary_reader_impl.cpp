/*
 * Decodes the layout that BinaryWriterImpl produces. read() takes a one-byte type id and passes
 * control to the method for that type; readList() and readMap() call read() again for their
 * elements. An id that is not built in goes to the adapter registered for it, which continues on
 * this same reader. All of them consume bytes through take(), so they share offset_ and limit_,
 * and fields must be read in exactly the order they were written.
 */
#include "binary/binary_reader_impl.h"

#include <cmath>
#include <limits>
#include <string>

#include "binary/little_endian.h"
#include "binary/nesting_guard.h"
#include "binary/utf8.h"
#include "object/zorv_list_impl.h"
#include "zorv/format.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

std::int64_t toInt(double value) {
    // Converting a NaN or an infinity to an integer is undefined in C++, so both are refused
    // before any cast.
    if (!std::isfinite(value)) throw TypeError("Unsupported operation: Infinity or NaN toInt");
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // 2^63 is exact as a double but int64 max is not, so the test is >= against 2^63. At the lower
    // end -2^63 itself fits and goes through the cast.
    if (value >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

BinaryReaderImpl::BinaryReaderImpl(std::span<const std::uint8_t> bytes,
                                   const TypeRegistry& registry)
    : bytes_(bytes), registry_(registry), limit_(bytes.size()) {}

void BinaryReaderImpl::limitAvailableBytes(std::size_t n) {
    // Measured against the whole span, not the present limit_. Comparing n with the remainder also
    // avoids an overflow in offset_ + n for a huge n.
    if (n > bytes_.size() - offset_) throw RangeError(kNotEnoughBytes);
    limit_ = offset_ + n;
}

std::uint32_t BinaryReaderImpl::readUint32() { return little_endian::loadUint32(take(4)); }

std::int64_t BinaryReaderImpl::readInt() { return toInt(readDouble()); }

double BinaryReaderImpl::readDouble() { return little_endian::loadDouble(take(8)); }

std::uint32_t BinaryReaderImpl::readCount(std::size_t minElementSize) {
    const std::uint32_t count = readUint32();
    // The product is formed in 64 bits so that it cannot wrap. With 20 bytes left, a count of 3 at
    // 8 bytes each needs 24 and throws.
    if (static_cast<std::uint64_t>(count) * minElementSize > availableBytes()) {
        throw RangeError(kNotEnoughBytes);
    }
    return count;
}

std::string BinaryReaderImpl::readString() { return readString(readUint32()); }

std::string BinaryReaderImpl::readString(std::size_t byteCount) {
    // take() checks the bounds before the validation looks at the bytes. byteCount counts bytes,
    // not characters.
    const std::uint8_t* at = take(byteCount);
    if (!utf8::isValid(at, byteCount)) throw FormatError("Invalid UTF-8 in stored text.");
    return std::string(reinterpret_cast<const char*>(at), byteCount);
}

Bytes BinaryReaderImpl::readByteList() {
    const std::uint32_t count = readUint32();
    // With one byte per element, take() is itself the check that the count fits, and it runs
    // before the list is allocated.
    const std::uint8_t* at = take(count);
    return Bytes(at, at + count);
}

IntList BinaryReaderImpl::readIntList() {
    const std::uint32_t count = readCount(8);
    const std::uint8_t* at = take(std::size_t{count} * 8);
    IntList list(count);
    for (auto& element : list) {
        // Integers are stored as doubles, so one element that is not finite makes the whole list
        // fail with TypeError.
        element = toInt(little_endian::loadDouble(at));
        at += 8;
    }
    return list;
}

DoubleList BinaryReaderImpl::readDoubleList() {
    const std::uint32_t count = readCount(8);
    const std::uint8_t* at = take(std::size_t{count} * 8);
    DoubleList list(count);
    for (auto& element : list) {
        element = little_endian::loadDouble(at);
        at += 8;
    }
    return list;
}

BoolList BinaryReaderImpl::readBoolList() {
    const std::uint32_t count = readUint32();
    const std::uint8_t* at = take(count);
    BoolList list(count);
    for (std::uint32_t i = 0; i < count; ++i) list[i] = at[i] != 0;
    return list;
}

StringList BinaryReaderImpl::readStringList() {
    // Even an empty string occupies its 4-byte length, which bounds the reserve below by the bytes
    // left.
    const std::uint32_t count = readCount(4);
    StringList list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) list.push_back(readString());
    return list;
}

ValueList BinaryReaderImpl::readList() {
    // The smallest element is a null, a lone type id of one byte.
    const std::uint32_t count = readCount(1);
    ValueList list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) list.push_back(read());
    return list;
}

ValueMap BinaryReaderImpl::readMap() {
    const std::uint32_t count = readCount(2);
    ValueMap map;
    map.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The key gets its own statement because C++ leaves the evaluation order of arguments
        // open, and the key's bytes come first.
        Value key = read();
        map.set(std::move(key), read());
    }
    return map;
}

std::shared_ptr<ZorvList> BinaryReaderImpl::readZorvList() {
    // The shortest key is an empty string: a kind byte and a zero length byte, hence 2.
    const std::uint32_t count = readCount(2);
    const std::uint8_t nameLength = readByte();
    const std::uint8_t* name = take(nameLength);
    std::vector<Key> keys;
    keys.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) keys.push_back(readKey());
    // The name is stored as Latin-1, one byte per character. Only the name and the keys are read
    // here, no entry values.
    return std::make_shared<ZorvListImpl>(utf8::fromLatin1(name, nameLength), std::move(keys));
}

Key BinaryReaderImpl::readKey() {
    switch (static_cast<format::KeyKind>(readByte())) {
        case format::KeyKind::Int:
            // Widening from unsigned keeps large keys positive: 4294967295 does not become -1.
            return Key(std::int64_t{readUint32()});
        case format::KeyKind::String:
            return Key(readString(readByte()));
        default:
            throw ZorvError("Unsupported key type. Frame might be corrupted.",
                            ZorvErrorKind::DamagedFile);
    }
}

Value BinaryReaderImpl::read() {
    // Lists, maps and adapters come back through read(), so depth_ counts the nesting across all
    // of them.
    NestingGuard<FormatError> guard(depth_);
    const std::uint8_t typeId = readByte();
    using format::ValueTypeId;
    switch (static_cast<ValueTypeId>(typeId)) {
        case ValueTypeId::Null:
            return Value();
        case ValueTypeId::Int:
            return Value(readInt());
        case ValueTypeId::Double:
            return Value(readDouble());
        case ValueTypeId::Bool:
            return Value(readBool());
        case ValueTypeId::String:
            return Value(readString());
        case ValueTypeId::ByteList:
            return Value(readByteList());
        case ValueTypeId::IntList:
            return Value(readIntList());
        case ValueTypeId::DoubleList:
            return Value(readDoubleList());
        case ValueTypeId::BoolList:
            return Value(readBoolList());
        case ValueTypeId::StringList:
            return Value(readStringList());
        case ValueTypeId::List:
            return Value(readList());
        case ValueTypeId::Map:
            return Value(readMap());
        case ValueTypeId::RecordList:
            return Value(readZorvList());
        default:
            break;
    }
    // Reached only for ids without a case above, so a built-in id takes precedence over a
    // registered adapter.
    const ResolvedAdapter* resolved = registry_.findAdapterForTypeId(typeId);
    if (!resolved) {
        throw ZorvError("Cannot read, unknown typeId: " + std::to_string(typeId) +
                        ". Did you forget to register an adapter?");
    }
    return resolved->read(*this);
}

}  // namespace zorv
