#pragma once
// The file backend of a box, owner side. It encodes write batches when they are issued and hands
// every file task, as bytes and positions, to the store's I/O worker through its ReadWriteSync;
// the worker-side state is the BoxFile.

#include <memory>

#include "backend/io_worker.h"
#include "backend/storage_backend.h"
#include "backend/vm/box_file_loader.h"
#include "backend/vm/read_write_sync.h"

namespace zorv {

class BoxFile;

class StorageBackendVm final : public StorageBackend {
public:
    // `firstPiece` is what opening the files read already; loading goes on from there.
    StorageBackendVm(std::shared_ptr<BoxFile> file, IoWorker& worker,
                     BoxFileLoader::Piece firstPiece);

    Future<void> initialize(const TypeRegistry& registry, Keystore& keystore, bool lazy) override;
    EncodedFrames encodeFrames(std::vector<Frame>& frames) const override;
    void writeFrames(EncodedFrames frames,
                     std::function<void(std::exception_ptr)> written) override;
    // Does nothing while a compaction is queued or running, and never again after one failed:
    // a box that cannot compact keeps working without retrying at every write.
    Future<void> compact() override;
    Future<void> close() override;

private:
    ReadWriteSync sync_;
    BoxFileLoader::Piece firstPiece_;  // handed to the load, then empty
    const TypeRegistry* registry_ = nullptr;
    bool compactionScheduled_ = false;
};

}  // namespace zorv
