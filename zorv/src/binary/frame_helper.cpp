/*
 * Loads a keystore from a box file's bytes, moving each replayed frame into it as soon as it is
 * decoded.
 */
#include "binary/frame_helper.h"

#include "box/keystore.h"

namespace zorv {

std::int64_t FrameHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                          const TypeRegistry& registry) {
    return replay(bytes, registry,
                  [&keystore](Frame&& frame) { keystore.insert(std::move(frame), false); });
}

}  // namespace zorv
