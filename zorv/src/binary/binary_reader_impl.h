#pragma once
// The decoder: reads values, keys and whole frames in place from a byte span it does not own
// (the caller keeps the bytes alive). Every read checks the readable region first and throws
// RangeError(kNotEnoughBytes) without moving when it is too short. A count that the bytes left
// cannot possibly hold fails before anything is allocated for it. Values nested deeper than
// kMaxNestingDepth fail with FormatError, so hostile input cannot exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "zorv/binary_reader.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zorv {

struct Frame;

class BinaryReaderImpl final : public BinaryReader {
  public:
    BinaryReaderImpl(std::span<const std::uint8_t> bytes, const TypeRegistry& registry);

    std::size_t availableBytes() const override { return limit_ - offset_; }
    void skip(std::size_t n) override { take(n); }

    std::uint8_t readByte() override { return *take(1); }
    std::uint32_t readUint32() override;
    bool readBool() override { return readByte() != 0; }
    // The stored binary64 truncated toward zero (saturating at the int64 limits); TypeError when
    // it is not finite.
    std::int64_t readInt() override;
    double readDouble() override;
    std::string readString() override;
    std::string readString(std::size_t byteCount) override;
    Bytes readByteList() override;
    IntList readIntList() override;
    DoubleList readDoubleList() override;
    BoolList readBoolList() override;
    StringList readStringList() override;
    ValueList readList() override;
    ValueMap readMap() override;
    std::shared_ptr<ZorvList> readZorvList() override;
    Key readKey() override;
    Value read() override;

    // Decodes the frame at the current offset, which lies at `frameOffset` in the box file. None
    // when the bytes there are not a whole frame with a matching checksum; decoding errors inside
    // a frame whose checksum matches propagate.
    std::optional<Frame> readFrame(std::int64_t frameOffset);
    // The same for a frame already known to be whole with a matching checksum (FrameExtent):
    // the checksum is not computed again. A value that cannot be decoded (an unknown type id, an
    // adapter's refusal, text that is no UTF-8) is kept as an UnreadableValue of its bytes; a
    // key that cannot be decoded throws ZorvError(DamagedFile).
    Frame readCheckedFrame(std::int64_t frameOffset);

    std::size_t offset() const { return offset_; }
    std::size_t length() const { return bytes_.size(); }
    bool atEnd() const { return offset_ == bytes_.size(); }

    // Narrows the readable region to the next n bytes; resetLimit() widens it to the end again.
    void limitAvailableBytes(std::size_t n);
    void resetLimit() { limit_ = bytes_.size(); }

  private:
    // The next n bytes, after the bounds check; moves the offset past them.
    const std::uint8_t* take(std::size_t n) {
        if (n > limit_ - offset_) throw RangeError(kNotEnoughBytes);
        const std::uint8_t* at = bytes_.data() + offset_;
        offset_ += n;
        return at;
    }
    // The value up to the readable region's end, or an UnreadableValue of those bytes when it
    // cannot be decoded.
    Value readOrKeepUnreadable();
    // Reads a count and checks that elements of at least `minElementSize` bytes each can fit.
    std::uint32_t readCount(std::size_t minElementSize);

    std::span<const std::uint8_t> bytes_;
    const TypeRegistry& registry_;
    std::size_t offset_ = 0;
    std::size_t limit_;
    int depth_ = 0;
};

}  // namespace zorv
