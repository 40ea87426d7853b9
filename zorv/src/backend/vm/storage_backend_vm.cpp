#include "backend/vm/storage_backend_vm.h"

#include <utility>

#include "backend/vm/box_file.h"
#include "binary/binary_writer_impl.h"

namespace zorv {

namespace {

constexpr std::size_t kInitialEncodeBuffer = 256;

}  // namespace

StorageBackendVm::StorageBackendVm(std::shared_ptr<BoxFile> file, IoWorker& worker,
                                   BoxFileLoader::Piece firstPiece)
    : sync_(worker, std::move(file)), firstPiece_(std::move(firstPiece)) {}

Future<void> StorageBackendVm::initialize(const TypeRegistry& registry, Keystore& keystore,
                                          bool /*lazy: every box loads whole*/) {
    registry_ = &registry;
    return BoxFileLoader::load(sync_, registry, keystore, std::move(firstPiece_));
}

EncodedFrames StorageBackendVm::encodeFrames(std::vector<Frame>& frames) const {
    // Small to start with: a batch is usually one frame of a few hundred bytes, and the buffer
    // travels with the queued write.
    BinaryWriterImpl writer(*registry_, kInitialEncodeBuffer);
    for (Frame& frame : frames) frame.length = writer.writeFrame(frame);
    return EncodedFrames{writer.takeBytes()};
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
