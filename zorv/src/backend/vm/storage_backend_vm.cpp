#include "backend/vm/storage_backend_vm.h"

#include <utility>

#include "backend/vm/box_file.h"
#include "binary/binary_writer_impl.h"
#include "binary/frame_helper.h"
#include "box/keystore.h"
#include "zorv/console.h"

namespace zorv {

namespace {

constexpr std::size_t kInitialEncodeBuffer = 256;

}  // namespace

StorageBackendVm::StorageBackendVm(std::shared_ptr<BoxFile> file, IoWorker& worker)
    : file_(file), sync_(worker, std::move(file)) {}

Future<void> StorageBackendVm::initialize(const TypeRegistry& registry, Keystore& keystore,
                                          bool /*lazy: every box loads whole*/) {
    registry_ = &registry;
    using Loaded = std::shared_ptr<const Bytes>;
    return sync_
        .syncReadWrite<Loaded>(
            [](BoxFile& file) { return std::make_shared<const Bytes>(file.lockAndRead()); })
        .then([this, &registry, &keystore](const Loaded& bytes) {
            const std::int64_t invalidAt = FrameHelper::framesFromBytes(*bytes, keystore, registry);
            const auto end = invalidAt == -1 ? bytes->size() : static_cast<std::uint64_t>(invalidAt);
            // The worker indexes the frames while the box is already in use; later tasks of this
            // box queue behind it.
            sync_.syncReadWrite<void>([bytes, end](BoxFile& file) {
                file.indexLoadedFrames(*bytes, end);
            });
            if (invalidAt == -1) return Future<void>::ready(sync_.owner());
            printLine("Recovering corrupted box.");
            return sync_.syncReadWrite<void>([end](BoxFile& file) { file.truncate(end); });
        });
}

EncodedFrames StorageBackendVm::encodeFrames(std::vector<Frame>& frames) const {
    // Small to start with: a batch is usually one frame of a few hundred bytes, and the buffer
    // travels with the queued write.
    BinaryWriterImpl writer(*registry_, kInitialEncodeBuffer);
    EncodedFrames encoded;
    encoded.slots.reserve(frames.size());
    for (Frame& frame : frames) {
        const std::uint32_t length = writer.writeFrame(frame);
        frame.length = length;
        encoded.slots.push_back(FrameSlot{frame.key, length, frame.deleted});
    }
    encoded.bytes = writer.takeBytes();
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
