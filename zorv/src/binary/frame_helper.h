#pragma once
// Replays the frames of a box file's bytes, in file order, up to the first frame that is not
// valid (too short, longer than the bytes left, or with a wrong checksum).

#include <cstdint>
#include <span>
#include <utility>

#include "binary/binary_reader_impl.h"
#include "binary/frame.h"
#include "zorv/type_registry.h"

namespace zorv {

class Keystore;

class FrameHelper {
  public:
    // Inserts every frame into `keystore` without events. Returns −1, or the offset of the first
    // invalid frame; nothing after it is examined. Decoding errors inside a frame whose checksum
    // matches propagate.
    static std::int64_t framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                        const TypeRegistry& registry);

    // The same walk, handing each frame to `consume(Frame&&)`.
    template <class Consume>
    static std::int64_t replay(std::span<const std::uint8_t> bytes, const TypeRegistry& registry,
                               Consume&& consume) {
        BinaryReaderImpl reader(bytes, registry);
        while (!reader.atEnd()) {
            const auto position = static_cast<std::int64_t>(reader.offset());
            std::optional<Frame> frame = reader.readFrame(position);
            if (!frame) return position;
            consume(std::move(*frame));
        }
        return -1;
    }
};

}  // namespace zorv
