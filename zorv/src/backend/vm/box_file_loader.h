#pragma once
// Loads a box file into its keystore piece by piece. While the owner thread replays one piece,
// the I/O worker already reads the next, and no more than two pieces are held at a time, so a
// large box never needs its whole file in memory on top of its entries. A damaged or
// incomplete frame ends the load: the file is cut there ("Recovering corrupted box.").

#include <cstdint>
#include <memory>

#include "backend/vm/box_file.h"
#include "backend/vm/read_write_sync.h"
#include "zorv/future.h"
#include "zorv/type_registry.h"

namespace zorv {

class Keystore;

class BoxFileLoader : public std::enable_shared_from_this<BoxFileLoader> {
public:
    // Takes the box's lock, then fills `keystore` without events. The sync, registry and
    // keystore must outlive the returned future.
    static Future<void> load(ReadWriteSync& sync, const TypeRegistry& registry, Keystore& keystore);

    BoxFileLoader(ReadWriteSync& sync, const TypeRegistry& registry, Keystore& keystore);

private:
    void replayWhenRead(Future<BoxFile::Chunk> reading);
    void replay(const BoxFile::Chunk& chunk);
    // Ends the load; `invalidAt` is −1 or where the damage begins.
    void finish(std::int64_t invalidAt);

    ReadWriteSync& sync_;
    const TypeRegistry& registry_;
    Keystore& keystore_;
    Promise<void> loaded_;
};

}  // namespace zorv
