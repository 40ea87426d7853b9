#pragma once
// What every box does: reads from its keystore, writes through transactions whose frames its
// backend appends to the box file, compaction after writes, and closing.

#include <memory>
#include <string>
#include <vector>

#include "backend/storage_backend.h"
#include "box/change_notifier.h"
#include "box/default_compaction_strategy.h"
#include "box/keystore.h"
#include "zorv/box_base.h"

namespace zorv {

class ZorvImpl;

class BoxBaseImpl : public BoxBase {
  public:
    const std::string& name() const override { return name_; }
    bool isOpen() const override { return opened_; }

    std::size_t length() const override;
    Value getValue(const Key& key) const override;
    Value getValueAt(std::size_t index) const override;
    bool containsKey(const Key& key) const override;
    std::size_t foreignCount() const override;
    Value getOwnValueAt(std::size_t index) const override;

    Future<void> putValue(const Key& key, Value value) override;
    Future<void> putAllValues(std::vector<std::pair<Key, Value>> entries) override;
    Future<std::int64_t> addValue(Value value) override;
    Future<void> deleteKey(const Key& key) override;
    Future<void> deleteAll(std::vector<Key> keys) override;

    EventStream<BoxEvent> watch() const override;
    Future<void> compact() override;
    Future<void> close() override;

    // Loads the box file into the keystore, without events.
    Future<void> initialize();

    // Releases the box's files once every queued file task has run, leaving the box as it is:
    // for a store that goes away with boxes still open.
    void releaseFiles() { backend_->close(); }

    const Keystore& keystore() const { return *keystore_; }
    // The box's files on the I/O worker's side (see StorageBackend::file()).
    std::shared_ptr<BoxFile> file() const { return backend_->file(); }

  protected:
    BoxBaseImpl(ZorvImpl& zorv, std::string name, CompactionStrategy compactionStrategy,
                std::shared_ptr<StorageBackend> backend);
    // The keystore links records to this box, so it needs the box's shared pointer: call once,
    // right after the box is made. `holds` tells the values of a typed box's own type.
    void createKeystore(ValueTypeCheck holds);

  private:
    // Applies the frames to memory at once and queues them for the file; the future completes
    // once they are there (and after any compaction they set off).
    Future<void> writeFrames(std::vector<Frame> frames);
    // Whether the compaction strategy asks for a compaction after a write.
    bool compactionDue() const;
    // The bytes of the frames that `frames` displace, as far as the box knows them.
    std::size_t displacedBytes(const std::vector<Frame>& frames) const;
    // Throws ZorvError "Box has already been closed." when the box is closed.
    void checkOpen() const;
    // The same failure, for operations that report through their future.
    template <class T>
    Future<T> failedClosed() const;
    // Tells the store's watchers of write failures that a write of `keys` failed with `error`.
    void reportWriteFailure(std::vector<Key> keys, const std::exception_ptr& error);
    // A write refused at the call, before memory changed: told, and failed through its future.
    template <class T>
    Future<T> refuseWrite(std::vector<Key> keys, const std::exception_ptr& error);
    Executor& executor() const;
    std::shared_ptr<BoxBaseImpl> self();

    ZorvImpl& zorv_;
    std::string name_;
    CompactionStrategy compactionStrategy_;
    std::shared_ptr<StorageBackend> backend_;
    ChangeNotifier notifier_;
    std::unique_ptr<Keystore> keystore_;
    bool opened_ = true;
};

}  // namespace zorv
