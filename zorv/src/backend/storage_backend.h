#pragma once
// The persistence of one box. The owner thread calls every operation; file work happens
// elsewhere and reports back through futures and callbacks on the owner thread.

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "backend/encoded_frames.h"
#include "binary/frame.h"
#include "zorv/future.h"
#include "zorv/repair_report.h"
#include "zorv/type_registry.h"

namespace zorv {

class BoxFile;
class Keystore;

class StorageBackend {
  public:
    virtual ~StorageBackend() = default;

    // Loads the box file into `keystore` without events, repairing a damaged tail; yields what
    // the repair set aside, if anything. Called once, with the box's lock held.
    virtual Future<std::optional<RepairReport>> initialize(const TypeRegistry& registry,
                                                           Keystore& keystore, bool lazy) = 0;
    // Encodes `frames` now, setting each frame's length. Throws when a value cannot be encoded.
    // `expectedBytes` is what the frames will likely take (the frames they displace took as
    // much), so that a large record is encoded into one buffer instead of one that grows.
    virtual EncodedFrames encodeFrames(std::vector<Frame>& frames,
                                       std::size_t expectedBytes) const = 0;
    // Appends encoded frames after every file task queued before; `written` runs on the owner
    // thread with null on success or the file error.
    virtual void writeFrames(EncodedFrames frames,
                             std::function<void(std::exception_ptr)> written) = 0;
    // Rewrites the box file with only the live frame of each key. A call while a compaction is
    // queued or running shares its outcome; after a failure the next call tries again.
    virtual Future<void> compact() = 0;
    // Releases the box's files once every task queued before has run.
    virtual Future<void> close() = 0;
    // The box's files as the I/O worker keeps them, for jobs of the store's own on the worker
    // (a snapshot of the open boxes). Never touched on the owner thread.
    virtual std::shared_ptr<BoxFile> file() const = 0;
};

}  // namespace zorv
