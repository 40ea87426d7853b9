#include "backend/vm/storage_backend_vm.h"

#include <utility>

#include "backend/vm/box_file.h"
#include "binary/binary_writer_impl.h"
#include "binary/frame_helper.h"
#include "box/keystore.h"
#include "zorv/console.h"

namespace zorv {

namespace {

// Where each loaded key's frame lies, as the replay recorded it.
std::vector<LiveFrame> liveFramesOf(const Keystore& keystore) {
    std::vector<LiveFrame> live;
    live.reserve(keystore.length());
    for (const Frame& frame : keystore.frames()) {
        live.push_back(LiveFrame{frame.key, FrameSpan{static_cast<std::uint64_t>(frame.offset),
                                                      frame.length.value_or(0)}});
    }
    return live;
}

}  // namespace

StorageBackendVm::StorageBackendVm(std::shared_ptr<BoxFile> file, IoWorker& worker)
    : file_(file), sync_(worker, std::move(file)) {}

Future<void> StorageBackendVm::initialize(const TypeRegistry& registry, Keystore& keystore,
                                          bool /*lazy: every box loads whole*/) {
    registry_ = &registry;
    return sync_.syncReadWrite<Bytes>([](BoxFile& file) { return file.lockAndRead(); })
        .then([this, &registry, &keystore](const Bytes& bytes) {
            const std::int64_t end = FrameHelper::framesFromBytes(bytes, keystore, registry);
            std::vector<LiveFrame> live = liveFramesOf(keystore);
            if (end == -1) {
                // Nothing to wait for: later tasks of this box queue behind it anyway.
                sync_.syncReadWrite<void>([live = std::move(live)](BoxFile& file) mutable {
                    file.setLiveFrames(std::move(live));
                });
                return Future<void>::ready(sync_.owner());
            }
            printLine("Recovering corrupted box.");
            return sync_.syncReadWrite<void>([end, live = std::move(live)](BoxFile& file) mutable {
                file.truncate(static_cast<std::uint64_t>(end));
                file.setLiveFrames(std::move(live));
            });
        });
}

EncodedFrames StorageBackendVm::encodeFrames(std::vector<Frame>& frames) const {
    BinaryWriterImpl writer(*registry_);
    EncodedFrames encoded;
    encoded.slots.reserve(frames.size());
    for (Frame& frame : frames) {
        const std::uint32_t length = writer.writeFrame(frame);
        frame.length = length;
        encoded.slots.push_back(FrameSlot{frame.key, length, frame.deleted});
    }
    const auto bytes = writer.toBytes();
    encoded.bytes.assign(bytes.begin(), bytes.end());
    return encoded;
}

void StorageBackendVm::writeFrames(EncodedFrames frames,
                                   std::function<void(std::exception_ptr)> written) {
    sync_.syncWrite(std::move(frames), std::move(written));
}

Future<void> StorageBackendVm::compact() {
    if (compactionScheduled_) return Future<void>::ready(sync_.owner());
    compactionScheduled_ = true;
    return sync_.syncReadWrite<void>([](BoxFile& file) { file.compact(); }).then([this] {
        compactionScheduled_ = false;
    });
}

Future<void> StorageBackendVm::close() {
    return sync_.syncReadWrite<void>([](BoxFile& file) { file.close(); });
}

}  // namespace zorv
