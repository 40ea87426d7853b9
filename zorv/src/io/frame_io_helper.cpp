/*
 * Reads the whole file into memory and lets FrameHelper replay it, so loading needs room for all
 * its bytes at once.
 */
#include "io/frame_io_helper.h"

#include "binary/frame_helper.h"
#include "platform/file.h"

namespace zorv {

std::int64_t FrameIoHelper::framesFromFile(const std::filesystem::path& path, Keystore& keystore,
                                           const TypeRegistry& registry) {
    const std::vector<std::uint8_t> bytes = platform::readWholeFile(path);
    return FrameHelper::framesFromBytes(bytes, keystore, registry);
}

}  // namespace zorv
