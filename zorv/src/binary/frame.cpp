/*
 * Writes, checks and reads frames: a length, a key, an optional value and a CRC-32 over everything
 * before it. writeFrame() fills in the length last, once the body's size is known. On the way back
 * FrameExtent::at() judges the raw bytes first, and only a whole frame reaches readCheckedFrame(),
 * which narrows the reader to key and value while it decodes them.
 */
#include "binary/frame.h"

#include <exception>
#include <limits>
#include <memory>

#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"
#include "binary/little_endian.h"
#include "crypto/crc32.h"
#include "zorv/format.h"
#include "zorv/unreadable_value.h"

namespace zorv {

namespace {

using format::kFrameChecksumSize;
using format::kFrameLengthSize;

std::string lengthText(std::uint32_t length) {
    return length != 0 ? std::to_string(length) : "null";
}

}  // namespace

std::string Frame::toString() const {
    if (deleted) {
        return "Frame.deleted(key: " + key.toString() + ", length: " + lengthText(length) + ")";
    }
    return "Frame(key: " + key.toString() + ", value: " + value.toString() +
           ", length: " + lengthText(length) + ", offset: " + std::to_string(offset) + ")";
}

std::uint32_t BinaryWriterImpl::writeFrame(const Frame& frame) {
    const std::size_t start = offset_;
    // Leaves a gap for the length, which is not known until key and value are encoded.
    advance(kFrameLengthSize);
    writeKey(frame.key);
    // A null value still writes its type id, so it stays distinct from a deletion, which writes
    // nothing after the key.
    if (!frame.deleted) write(frame.value);
    // The length counts itself and the checksum still to come. Key "a" with a null value gives 4 +
    // 3 + 1 + 4 = 12.
    const std::size_t length = offset_ - start + kFrameChecksumSize;
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        throw TypeError("Frame too large: " + std::to_string(length) + " bytes.");
    }
    // The address is worked out afresh because writing the body may have moved the buffer. This
    // has to precede the checksum, which covers the length too.
    little_endian::storeUint32(buffer_.data() + start, static_cast<std::uint32_t>(length));
    writeUint32(Crc32::compute(buffer_, start, offset_ - start));
    return static_cast<std::uint32_t>(length);
}

Value BinaryReaderImpl::readOrKeepUnreadable() {
    const std::size_t start = offset_;
    const auto keep = [&](const std::exception& failure) {
        // Copies from the value's type id up to limit_, so the caller must have narrowed the
        // region to this frame first.
        Bytes encoding(bytes_.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes_.begin() + static_cast<std::ptrdiff_t>(limit_));
        return Value(std::make_shared<UnreadableValue>(std::move(encoding), failure.what()));
    };
    // The frame's checksum matches, so these bytes are what a writer meant: a record type this
    // version does not know, or fields its adapter refuses. Losing the whole box over one such
    // entry would be worse than keeping it aside.
    try {
        return read();
    } catch (const ZorvError& failure) {
        return keep(failure);
    } catch (const TypeError& failure) {
        return keep(failure);
    } catch (const FormatError& failure) {
        return keep(failure);
    } catch (const RangeError& failure) {
        return keep(failure);
    }
}

FrameExtent FrameExtent::at(std::span<const std::uint8_t> bytes) {
    // Too short even for the length field, so the length is reported as 0.
    if (bytes.size() < kFrameLengthSize) return {Kind::CutOff, 0};
    const std::uint32_t length = little_endian::loadUint32(bytes.data());
    if (length < format::kMinFrameLength) return {Kind::Invalid, 0};
    // Nothing but the length has been examined here: 100 with 60 bytes present is reported as cut
    // off with length 100.
    if (length > bytes.size()) return {Kind::CutOff, length};
    const std::size_t checked = length - kFrameChecksumSize;
    const std::uint32_t stored = little_endian::loadUint32(bytes.data() + checked);
    if (stored != Crc32::compute(bytes, 0, checked)) return {Kind::Invalid, 0};
    return {Kind::Whole, length};
}

std::optional<Frame> BinaryReaderImpl::readFrame(std::int64_t frameOffset) {
    if (FrameExtent::at({bytes_.data() + offset_, availableBytes()}).kind !=
        FrameExtent::Kind::Whole) {
        // The offset has not moved, so the caller can still tell where the bad frame starts.
        return std::nullopt;
    }
    return readCheckedFrame(frameOffset);
}

Frame BinaryReaderImpl::readCheckedFrame(std::int64_t frameOffset) {
    const std::size_t start = offset_;
    const std::uint32_t length = readUint32();

    // Key and value may not read into the checksum or the next frame.
    struct LimitReset {
        BinaryReaderImpl& reader;
        // A destructor restores the limit even when readKey() throws.
        ~LimitReset() { reader.resetLimit(); }
    } limitReset{*this};
    // The length field is already consumed, so a frame of 12 leaves 12 - 4 - 4 = 4 bytes for key
    // and value.
    limitAvailableBytes(length - kFrameLengthSize - kFrameChecksumSize);

    Key key = readKey();
    Frame frame = availableBytes() == 0 ? Frame::deletion(std::move(key))
                                        : Frame(std::move(key), readOrKeepUnreadable());
    frame.length = length;
    frame.offset = frameOffset;
    // Set from the length, since a value that failed to decode may have stopped anywhere inside
    // the frame.
    offset_ = start + length;
    return frame;
}

}  // namespace zorv
