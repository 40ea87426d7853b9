#pragma once
// The encoder: appends values, keys and whole frames to one growing byte buffer.
//
// Limits the encodings cannot hold are refused with TypeError before anything is written for
// the offending item: integer keys outside 0 … 4294967295, string keys over 255 UTF-8 bytes, box
// names and big-integer texts over 255 characters, counts over 4294967295, values nested deeper
// than kMaxNestingDepth. Text that is not valid UTF-8 is refused with FormatError, so that every
// value written can be read back. After any failure the buffer is to be discarded.

#include <cstddef>
#include <cstdint>
#include <span>

#include "binary/encode_buffer.h"
#include "zorv/binary_writer.h"
#include "zorv/format.h"
#include "zorv/type_registry.h"

namespace zorv {

struct Frame;

class BinaryWriterImpl final : public BinaryWriter {
  public:
    static constexpr std::size_t kInitialCapacity = 4096;

    explicit BinaryWriterImpl(const TypeRegistry& registry,
                              std::size_t initialCapacity = kInitialCapacity);

    void writeByte(int byte) override;
    void writeUint32(std::uint32_t value) override;
    void writeBool(bool value) override;
    void writeInt(std::int64_t value) override;
    void writeDouble(double value) override;
    void writeString(std::string_view text, bool writeByteCount = true) override;
    void writeByteList(const Bytes& bytes) override;
    void writeIntList(const IntList& list) override;
    void writeDoubleList(const DoubleList& list) override;
    void writeBoolList(const BoolList& list) override;
    void writeStringList(const StringList& list) override;
    void writeList(const ValueList& list) override;
    void writeMap(const ValueMap& map) override;
    void writeZorvList(ZorvList& list) override;
    void writeKey(const Key& key) override;
    void write(const Value& value) override;
    std::size_t position() const override { return offset_; }
    std::span<const std::uint8_t> writtenSince(std::size_t start) const override;
    void writeEncoded(std::span<const std::uint8_t> encoding) override;
    std::optional<int> typeIdOf(const Value& value) const override;

    // Appends the frame: length, key, value (none for a deletion), CRC-32. Returns the length.
    std::uint32_t writeFrame(const Frame& frame);

    // The bytes written so far (a view, valid until the next write).
    std::span<const std::uint8_t> toBytes() const { return {buffer_.data(), offset_}; }
    // Moves the bytes written so far out; the writer is empty afterwards.
    EncodeBuffer takeBuffer();
    // The same, as a plain byte list (a copy).
    Bytes takeBytes();

    std::size_t offset() const { return offset_; }
    std::size_t capacity() const { return buffer_.size(); }

  private:
    void writeTypeId(format::ValueTypeId id);
    // Room for n more bytes; returns where they go and moves the offset past them.
    std::uint8_t* advance(std::size_t n) {
        if (buffer_.size() - offset_ < n) grow(n);
        std::uint8_t* at = buffer_.data() + offset_;
        offset_ += n;
        return at;
    }
    void grow(std::size_t n);
    // Copies `size` bytes from `data` to the end.
    void append(const void* data, std::size_t size);
    void writeCount(std::size_t count);
    void writeObject(const Value& value);

    const TypeRegistry& registry_;
    EncodeBuffer buffer_;  // its size is the capacity; offset_ bytes of it are written
    std::size_t offset_ = 0;
    int depth_ = 0;
};

}  // namespace zorv
