/*
 * Finds frames by loading the length field, then the whole frame, then checking it.
 * walkValidFrames() repeats this until the file ends or a check fails, and keyOfFrame() decodes
 * just the key of a frame found this way.
 */
#include "io/frame_walk.h"

#include "binary/binary_reader_impl.h"
#include "binary/frame.h"
#include "binary/little_endian.h"
#include "zorv/format.h"
#include "zorv/type_registry.h"

namespace zorv {

std::optional<std::span<const std::uint8_t>> validFrameAhead(BufferedFileReader& reader,
                                                             std::uint64_t left) {
    if (reader.loadBytes(format::kFrameLengthSize) < format::kFrameLengthSize) return std::nullopt;
    const std::uint32_t length =
        little_endian::loadUint32(reader.peekBytes(format::kFrameLengthSize).data());
    if (length > left || reader.loadBytes(length) < length) return std::nullopt;
    // Peeked only now, because loading the rest of the frame may have moved the buffer.
    const std::span<const std::uint8_t> frame = reader.peekBytes(length);
    if (FrameExtent::at(frame).kind != FrameExtent::Kind::Whole) return std::nullopt;
    return frame;
}

// Reads past the length field and leaves the end of the frame out. A frame with nothing after its
// key is a deletion.
FrameKey keyOfFrame(std::span<const std::uint8_t> frame) {
    // Keys need no adapters.
    static const TypeRegistryImpl noAdapters;
    BinaryReaderImpl reader(
        frame.subspan(format::kFrameLengthSize, frame.size() - format::kMinFrameLength),
        noAdapters);
    Key key = reader.readKey();
    return FrameKey{std::move(key), reader.availableBytes() == 0};
}

std::uint64_t walkValidFrames(
    platform::File& file,
    const std::function<void(std::uint64_t offset, std::span<const std::uint8_t> frame)>& onFrame) {
    const std::uint64_t size = file.length();
    file.setPosition(0);
    BufferedFileReader reader(file);
    std::uint64_t offset = 0;
    while (offset < size) {
        const auto frame = validFrameAhead(reader, size - offset);
        if (!frame) break;
        // The span points into the reader's buffer, so onFrame must copy whatever it wants to
        // keep.
        onFrame(offset, *frame);
        reader.skip(frame->size());
        offset += frame->size();
    }
    return offset;
}

}  // namespace zorv
