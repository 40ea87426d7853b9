/*
 * Encodes values into one contiguous buffer, in the layout BinaryReaderImpl reads back. write()
 * puts down a type id and then calls the method for the payload, which for lists and maps calls
 * write() again; objects go to writeObject() and from there to their adapter, which writes to this
 * same writer. All output passes through advance(), which grows the buffer when needed and moves
 * offset_. A growth may move the buffer, so a pointer from advance() holds only until the next
 * call that writes.
 */
#include "binary/binary_writer_impl.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "binary/little_endian.h"
#include "binary/nesting_guard.h"
#include "binary/utf8.h"
#include "zorv/unreadable_value.h"
#include "zorv/zorv_error.h"
#include "zorv/zorv_list.h"

namespace zorv {

namespace {

constexpr std::uint64_t kMaxUint32 = std::numeric_limits<std::uint32_t>::max();
// The largest length that fits the single length byte of string keys and box names.
constexpr std::size_t kMaxShortLength = 255;

void requireUtf8(std::string_view text) {
    if (!utf8::isValid(text)) throw FormatError("Invalid UTF-8 in text: " + std::string(text));
}

}  // namespace

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistry& registry, std::size_t initialCapacity)
    : registry_(registry), buffer_(initialCapacity) {}

// Doubling keeps repeated growth cheap, and resize() preserves what is already written. At offset
// 4000 with 200 more bytes, 2 * 4200 = 8400 rounds up to 16384.
void BinaryWriterImpl::grow(std::size_t n) { buffer_.resize(std::bit_ceil(2 * (offset_ + n))); }

EncodeBuffer BinaryWriterImpl::takeBuffer() {
    // The vector's size is the capacity, so it is cut to offset_ first; otherwise the unwritten
    // tail would be handed out as data. Afterwards the capacity is 0 and the next write grows the
    // buffer anew.
    buffer_.resize(offset_);
    offset_ = 0;
    return std::exchange(buffer_, {});
}

Bytes BinaryWriterImpl::takeBytes() {
    const EncodeBuffer taken = takeBuffer();
    return Bytes(taken.begin(), taken.end());
}

void BinaryWriterImpl::append(const void* data, std::size_t size) {
    // An empty source may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size != 0) std::memcpy(advance(size), data, size);
}

// Only the low 8 bits are kept: 255 is stored as it is, 256 would be stored as 0.
void BinaryWriterImpl::writeByte(int byte) { *advance(1) = static_cast<std::uint8_t>(byte); }

void BinaryWriterImpl::writeTypeId(format::ValueTypeId id) { writeByte(format::typeIdByte(id)); }

void BinaryWriterImpl::writeUint32(std::uint32_t value) {
    little_endian::storeUint32(advance(4), value);
}

void BinaryWriterImpl::writeCount(std::size_t count) {
    // The check precedes the narrowing cast, which would otherwise drop the high bits and store a
    // smaller count than the elements that follow.
    if (count > kMaxUint32) throw TypeError("Count too large: " + std::to_string(count));
    writeUint32(static_cast<std::uint32_t>(count));
}

void BinaryWriterImpl::writeBool(bool value) { writeByte(value ? 1 : 0); }

// Integers share the 8-byte double encoding, so they are exact only up to 2^53 in magnitude:
// 9007199254740993 is stored as 9007199254740992.
void BinaryWriterImpl::writeInt(std::int64_t value) { writeDouble(static_cast<double>(value)); }

void BinaryWriterImpl::writeDouble(double value) { little_endian::storeDouble(advance(8), value); }

void BinaryWriterImpl::writeString(std::string_view text, bool writeByteCount) {
    // Validated before the count goes out, so refused text leaves the buffer unchanged. Without
    // the byte count, the reading side must know the length and call readString(byteCount).
    requireUtf8(text);
    if (writeByteCount) writeCount(text.size());
    append(text.data(), text.size());
}

void BinaryWriterImpl::writeByteList(const Bytes& bytes) {
    writeCount(bytes.size());
    append(bytes.data(), bytes.size());
}

std::span<const std::uint8_t> BinaryWriterImpl::writtenSince(std::size_t start) const {
    // A start beyond the written bytes is clamped and gives an empty span, since subspan() with an
    // offset past the end is undefined.
    return toBytes().subspan(std::min(start, offset_));
}

// The span must not point into this writer's own buffer: append() may grow and move that buffer
// before it copies.
void BinaryWriterImpl::writeEncoded(std::span<const std::uint8_t> encoding) {
    append(encoding.data(), encoding.size());
}

void BinaryWriterImpl::writeIntList(const IntList& list) {
    writeCount(list.size());
    // Space for the whole list is claimed at once, so the loop needs no bounds checks and nothing
    // in it can move the buffer under the pointer.
    std::uint8_t* at = advance(8 * list.size());
    for (std::int64_t element : list) {
        little_endian::storeDouble(at, static_cast<double>(element));
        at += 8;
    }
}

void BinaryWriterImpl::writeDoubleList(const DoubleList& list) {
    writeCount(list.size());
    std::uint8_t* at = advance(8 * list.size());
    for (double element : list) {
        little_endian::storeDouble(at, element);
        at += 8;
    }
}

void BinaryWriterImpl::writeBoolList(const BoolList& list) {
    writeCount(list.size());
    std::uint8_t* at = advance(list.size());
    for (bool element : list) *at++ = element ? 1 : 0;
}

void BinaryWriterImpl::writeStringList(const StringList& list) {
    writeCount(list.size());
    for (const std::string& element : list) writeString(element);
}

void BinaryWriterImpl::writeList(const ValueList& list) {
    writeCount(list.size());
    // Each element carries its own type id, so a list can mix types.
    for (const Value& element : list) write(element);
}

void BinaryWriterImpl::writeMap(const ValueMap& map) {
    writeCount(map.size());
    for (const auto& [key, value] : map) {
        // Map keys are full values with a type id, not the compact form of writeKey(), and
        // readMap() expects each one directly before its value.
        write(key);
        write(value);
    }
}

void BinaryWriterImpl::writeZorvList(ZorvList& list) {
    const std::vector<Key> keys = list.keysForWriting();
    // The length is tested on the Latin-1 form, where a character is one byte. Both the conversion
    // and the test come before the first write.
    const std::string name = utf8::toLatin1(list.boxName());
    if (name.size() > kMaxShortLength) throw TypeError("Box name too long: " + list.boxName());
    writeCount(keys.size());
    writeByte(static_cast<int>(name.size()));
    append(name.data(), name.size());
    for (const Key& key : keys) writeKey(key);
}

void BinaryWriterImpl::writeKey(const Key& key) {
    if (key.isInt()) {
        const std::int64_t k = key.asInt();
        // The key must fit four unsigned bytes: 4294967295 passes, while -1 and 4294967296 throw
        // before the kind byte is written.
        if (k < 0 || static_cast<std::uint64_t>(k) > kMaxUint32) {
            throw TypeError("Integer keys need to be in the range 0 - 0xFFFFFFFF: " +
                            std::to_string(k));
        }
        writeByte(static_cast<int>(format::KeyKind::Int));
        writeUint32(static_cast<std::uint32_t>(k));
        return;
    }
    const std::string& text = key.asString();
    // size() counts bytes, so 128 characters of two bytes each make 256 and are refused.
    if (text.size() > kMaxShortLength) {
        throw TypeError("String keys need to be at most 255 UTF-8 bytes long: " + text);
    }
    requireUtf8(text);
    writeByte(static_cast<int>(format::KeyKind::String));
    writeByte(static_cast<int>(text.size()));
    append(text.data(), text.size());
}

void BinaryWriterImpl::write(const Value& value) {
    // Nested values re-enter write(), and depth_ follows them down; going too deep raises
    // TypeError here, where the reader raises FormatError.
    NestingGuard<TypeError> guard(depth_);
    switch (value.kind()) {
        case ValueKind::Null:
            writeTypeId(format::ValueTypeId::Null);
            return;
        case ValueKind::Int:
            writeTypeId(format::ValueTypeId::Int);
            writeInt(value.asInt());
            return;
        case ValueKind::Double:
            writeTypeId(format::ValueTypeId::Double);
            writeDouble(value.asDouble());
            return;
        case ValueKind::Bool:
            writeTypeId(format::ValueTypeId::Bool);
            writeBool(value.asBool());
            return;
        case ValueKind::String:
            writeTypeId(format::ValueTypeId::String);
            writeString(value.asString());
            return;
        case ValueKind::Bytes:
            writeTypeId(format::ValueTypeId::ByteList);
            writeByteList(value.asBytes());
            return;
        case ValueKind::IntList:
            writeTypeId(format::ValueTypeId::IntList);
            writeIntList(value.asIntList());
            return;
        case ValueKind::DoubleList:
            writeTypeId(format::ValueTypeId::DoubleList);
            writeDoubleList(value.asDoubleList());
            return;
        case ValueKind::BoolList:
            writeTypeId(format::ValueTypeId::BoolList);
            writeBoolList(value.asBoolList());
            return;
        case ValueKind::StringList:
            writeTypeId(format::ValueTypeId::StringList);
            writeStringList(value.asStringList());
            return;
        case ValueKind::List:
            writeTypeId(format::ValueTypeId::List);
            writeList(value.asList());
            return;
        case ValueKind::Map:
            writeTypeId(format::ValueTypeId::Map);
            writeMap(value.asMap());
            return;
        case ValueKind::RecordList:
            writeTypeId(format::ValueTypeId::RecordList);
            writeZorvList(*value.asRecordList());
            return;
        case ValueKind::Object:
            writeObject(value);
            return;
    }
}

std::optional<int> BinaryWriterImpl::typeIdOf(const Value& value) const {
    // Built-in kinds yield no id here, and neither does an object without an adapter.
    if (value.kind() != ValueKind::Object) return std::nullopt;
    const ResolvedAdapter* resolved = registry_.findAdapterForValue(value);
    if (!resolved) return std::nullopt;
    return resolved->typeId;
}

void BinaryWriterImpl::writeObject(const Value& value) {
    const ResolvedAdapter* resolved = registry_.findAdapterForValue(value);
    if (!resolved) {
        // The kept bytes already begin with their original type id, so they are copied back
        // unchanged with no id in front. An adapter found for the value takes precedence.
        if (const auto unreadable = value.as<UnreadableValue>()) {
            const Bytes& encoding = unreadable->encoding();
            append(encoding.data(), encoding.size());
            return;
        }
        throw ZorvError("Cannot write, unknown type: " + value.asObject()->typeName() +
                        ". Did you forget to register an adapter?");
    }
    // The id precedes the adapter's fields because read() picks the adapter by it.
    writeByte(resolved->typeId);
    resolved->write(*this, *value.asObject());
}

}  // namespace zorv
