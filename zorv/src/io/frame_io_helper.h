#pragma once
// Loads a box file: reads it whole and replays its frames into a keystore.

#include <cstdint>
#include <filesystem>

#include "zorv/type_registry.h"

namespace zorv {

class Keystore;

class FrameIoHelper {
  public:
    // Replays the file at `path` into `keystore` without events; returns −1 or the offset of the
    // first invalid frame. File-system errors and decoding errors of intact frames propagate.
    // Synchronous: the caller decides which thread reads the file.
    static std::int64_t framesFromFile(const std::filesystem::path& path, Keystore& keystore,
                                       const TypeRegistry& registry);
};

}  // namespace zorv
