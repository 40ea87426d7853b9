#pragma once
// The encoder interface type adapters write with. All numbers little-endian; integers are
// written as binary64. Each write* writes the payload only; write(value) adds the type id byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

class BinaryWriter {
  public:
    virtual ~BinaryWriter() = default;

    virtual void writeByte(int byte) = 0;
    virtual void writeUint32(std::uint32_t value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeInt(std::int64_t value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeString(std::string_view text, bool writeByteCount = true) = 0;
    virtual void writeByteList(const Bytes& bytes) = 0;
    virtual void writeIntList(const IntList& list) = 0;
    virtual void writeDoubleList(const DoubleList& list) = 0;
    virtual void writeBoolList(const BoolList& list) = 0;
    virtual void writeStringList(const StringList& list) = 0;
    virtual void writeList(const ValueList& list) = 0;
    virtual void writeMap(const ValueMap& map) = 0;
    virtual void writeZorvList(ZorvList& list) = 0;
    virtual void writeKey(const Key& key) = 0;
    // Type id byte and payload, the kind chosen from the value (adapters for objects).
    virtual void write(const Value& value) = 0;

    // Keeping an encoding: an adapter whose values do not change may keep the bytes it wrote for
    // them, from position() before to writtenSince() after, and give them to writeEncoded()
    // instead of writing the values again. The bytes of a record include its type id, which
    // another writer may give otherwise (typeIdOf). Only bytes this store's writers produced
    // belong there: they are not checked.
    virtual std::size_t position() const = 0;
    // A view of the bytes written from `start` (a position()), valid until the next write.
    virtual std::span<const std::uint8_t> writtenSince(std::size_t start) const = 0;
    virtual void writeEncoded(std::span<const std::uint8_t> encoding) = 0;
    // The type id write() gives the object `value`; none when no adapter writes it.
    virtual std::optional<int> typeIdOf(const Value& value) const = 0;
};

}  // namespace zorv
