#pragma once
// Walks the valid frames of a box file by their lengths and checksums alone, without decoding a
// value: for work that copies or counts frames and needs no adapters.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "io/buffered_file_reader.h"
#include "zorv/key.h"

namespace zorv {

// The whole frame with a matching checksum that the unread bytes of `reader` begin with, when
// `left` bytes of the file remain; none when they begin with anything else. The frame is left
// unread. A length reaching past the end is never loaded, so that a damaged length cannot make
// the walk take memory for it.
std::optional<std::span<const std::uint8_t>> validFrameAhead(BufferedFileReader& reader,
                                                             std::uint64_t left);

// A frame's key, and whether the frame deletes it.
struct FrameKey {
    Key key;
    bool deletion = false;
};
// The key of a whole, checked frame. Throws what decoding the key throws (ZorvError of kind
// DamagedFile for an unknown key kind, RangeError, FormatError).
FrameKey keyOfFrame(std::span<const std::uint8_t> frame);

// Hands every valid frame of `file`, from its start, to `onFrame` with its offset, and returns
// where the valid frames end.
std::uint64_t walkValidFrames(
    platform::File& file,
    const std::function<void(std::uint64_t offset, std::span<const std::uint8_t> frame)>& onFrame);

}  // namespace zorv
