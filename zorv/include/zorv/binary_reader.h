#pragma once
// The decoder interface type adapters read with. Every read first checks that its bytes lie
// within the readable region and otherwise throws RangeError("Not enough bytes available.")
// without moving. Strings are decoded as strict UTF-8 (FormatError otherwise).

#include <cstdint>
#include <memory>
#include <string>

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

class BinaryReader {
  public:
    virtual ~BinaryReader() = default;

    // Bytes left before the end of the readable region.
    virtual std::size_t availableBytes() const = 0;
    virtual void skip(std::size_t n) = 0;

    virtual std::uint8_t readByte() = 0;
    virtual std::uint32_t readUint32() = 0;
    virtual bool readBool() = 0;
    virtual std::int64_t readInt() = 0;
    virtual double readDouble() = 0;
    // A uint32 byte count, then that many bytes of UTF-8.
    virtual std::string readString() = 0;
    // Exactly `byteCount` bytes of UTF-8, no count before them.
    virtual std::string readString(std::size_t byteCount) = 0;
    virtual Bytes readByteList() = 0;
    virtual IntList readIntList() = 0;
    virtual DoubleList readDoubleList() = 0;
    virtual BoolList readBoolList() = 0;
    virtual StringList readStringList() = 0;
    virtual ValueList readList() = 0;
    virtual ValueMap readMap() = 0;
    virtual std::shared_ptr<ZorvList> readZorvList() = 0;
    virtual Key readKey() = 0;
    // A type id byte and its payload.
    virtual Value read() = 0;
};

}  // namespace zorv
