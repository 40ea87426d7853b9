#include "backend/vm/storage_backend_vm.h"

#include <algorithm>
#include <utility>

#include "backend/vm/box_file.h"
#include "binary/binary_writer_impl.h"
#include "zorv/console.h"

namespace zorv {

namespace {

constexpr std::size_t kInitialEncodeBuffer = 256;
// The share of a replaced frame's length added to the room for its successor: 1/16.
constexpr std::size_t kGrowthAllowance = 16;
// Room for a large frame is a whole number of these: the writes of one growing record then ask
// for the same size again and again, which the allocator hands back from memory it holds
// rather than mapping fresh pages, each to be faulted in, for every write.
constexpr std::size_t kLargeRoomStep = std::size_t{1} << 20;

}  // namespace

StorageBackendVm::StorageBackendVm(std::string name, std::shared_ptr<BoxFile> file,
                                   IoWorker& worker, BoxFileLoader::Piece firstPiece)
    : name_(std::move(name)), sync_(worker, std::move(file)), firstPiece_(std::move(firstPiece)) {}

Future<std::optional<RepairReport>> StorageBackendVm::initialize(
    const TypeRegistry& registry, Keystore& keystore, bool /*lazy: every box loads whole*/) {
    registry_ = &registry;
    return BoxFileLoader::load(sync_, registry, keystore, std::move(firstPiece_))
        .then([name = name_](const BoxFileLoader::Outcome& setAside) {
            std::optional<RepairReport> report;
            if (setAside) report = RepairReport{name, setAside->bytes, setAside->sideFile};
            return report;
        });
}

EncodedFrames StorageBackendVm::encodeFrames(std::vector<Frame>& frames,
                                             std::size_t expectedBytes) const {
    // Small to start with: a batch is usually one frame of a few hundred bytes, and the buffer
    // travels with the queued write. A frame that replaces a large one gets room for as much,
    // and a little more, since records mostly grow.
    std::size_t room = expectedBytes + expectedBytes / kGrowthAllowance;
    if (room > kLargeRoomStep) room = (room + kLargeRoomStep - 1) / kLargeRoomStep * kLargeRoomStep;
    BinaryWriterImpl writer(*registry_, std::max(room, kInitialEncodeBuffer));
    for (Frame& frame : frames) frame.length = writer.writeFrame(frame);
    return EncodedFrames{writer.takeBuffer()};
}

void StorageBackendVm::writeFrames(EncodedFrames frames,
                                   std::function<void(std::exception_ptr)> written) {
    sync_.syncWrite(std::move(frames), std::move(written));
}

Future<void> StorageBackendVm::compact() {
    if (compactionScheduled()) return scheduledCompaction_;
    scheduledCompaction_ = sync_.syncReadWrite<void>([](BoxFile& file) { file.compact(); });
    // The box keeps working on its old file; the next due point tries again.
    scheduledCompaction_.onComplete([name = name_](const Future<void>& done) {
        if (!done.hasError()) return;
        try {
            std::rethrow_exception(done.error());
        } catch (const std::exception& failure) {
            printErrorLine("Could not compact box \"" + name + "\": " + failure.what());
        } catch (...) {
            printErrorLine("Could not compact box \"" + name + "\".");
        }
    });
    return scheduledCompaction_;
}

Future<void> StorageBackendVm::close() {
    return sync_.syncReadWrite<void>([](BoxFile& file) { file.close(); });
}

}  // namespace zorv
