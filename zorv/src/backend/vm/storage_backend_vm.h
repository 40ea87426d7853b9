#pragma once
// The file backend of a box, owner side. It encodes write batches when they are issued and hands
// every file task, as bytes and positions, to the store's I/O worker through its ReadWriteSync;
// the worker-side state is the BoxFile.

#include <memory>
#include <string>

#include "backend/io_worker.h"
#include "backend/storage_backend.h"
#include "backend/vm/box_file_loader.h"
#include "backend/vm/read_write_sync.h"

namespace zorv {

class BoxFile;

class StorageBackendVm final : public StorageBackend {
  public:
    // The backend of box `name`; `firstPiece` is what opening the files read already, and
    // loading goes on from there.
    StorageBackendVm(std::string name, std::shared_ptr<BoxFile> file, IoWorker& worker,
                     BoxFileLoader::Piece firstPiece);

    Future<std::optional<RepairReport>> initialize(const TypeRegistry& registry, Keystore& keystore,
                                                   bool lazy) override;
    EncodedFrames encodeFrames(std::vector<Frame>& frames,
                               std::size_t expectedBytes) const override;
    void writeFrames(EncodedFrames frames,
                     std::function<void(std::exception_ptr)> written) override;
    // A failure is also told on the console as an error line naming the box.
    Future<void> compact() override;
    Future<void> close() override;
    std::shared_ptr<BoxFile> file() const override { return sync_.file(); }

  private:
    bool compactionScheduled() const {
        return scheduledCompaction_.valid() && !scheduledCompaction_.isReady();
    }

    std::string name_;
    ReadWriteSync sync_;
    BoxFileLoader::Piece firstPiece_;  // handed to the load, then empty
    const TypeRegistry* registry_ = nullptr;
    // The compaction queued or running, if any; its outcome is shared by every call meanwhile.
    Future<void> scheduledCompaction_;
};

}  // namespace zorv
