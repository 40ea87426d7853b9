#pragma once
// Loads a box file into its keystore piece by piece. While the owner thread replays one piece,
// the I/O worker already reads and checks the next (frame lengths and checksums: bytes only),
// and no more than two pieces are held at a time, so a large box never needs its whole file in
// memory on top of its entries. A damaged or incomplete frame ends the load: the file is cut
// there ("Recovering corrupted box."), after the bytes cut have been kept in a side file.

#include <cstdint>
#include <memory>
#include <optional>

#include "backend/vm/box_file.h"
#include "backend/vm/read_write_sync.h"
#include "zorv/future.h"
#include "zorv/type_registry.h"

namespace zorv {

class Keystore;

class BoxFileLoader : public std::enable_shared_from_this<BoxFileLoader> {
  public:
    // A piece as the worker hands it over: read, and checked up to the first frame that is not
    // whole or whose checksum does not match, so that the owner only decodes.
    struct Piece {
        enum class Stop { AtEnd, FrameGoesOn, Invalid };
        BoxFile::Chunk chunk;
        std::size_t checkedEnd = 0;   // the checked frames end here
        Stop stop = Stop::AtEnd;      // what follows them
        std::size_t frameLength = 0;  // of a frame that goes on past the piece, when known
    };

    // The worker's part of opening a box, run in the same task that opens its files so that
    // opening costs one hand-over: reads and checks the first piece.
    static Piece readFirstPiece(BoxFile& file);

    // What the load set aside: none for an intact file.
    using Outcome = std::optional<SetAside>;

    // Fills `keystore` without events, from `first` on. The sync, registry and keystore must
    // outlive the returned future.
    static Future<Outcome> load(ReadWriteSync& sync, const TypeRegistry& registry,
                                Keystore& keystore, Piece first);

    BoxFileLoader(ReadWriteSync& sync, const TypeRegistry& registry, Keystore& keystore);

  private:
    // Reads and checks a piece on the worker, into `buffer` when it is large enough.
    static Piece readPiece(BoxFile& file, std::uint64_t offset, std::size_t atLeast,
                           BoxFile::Buffer buffer);

    // Queues the read of the next piece into `next_`, reusing the memory of the piece there.
    void readNext(std::uint64_t offset, std::size_t atLeast);
    void replayWhenRead(Future<void> reading);
    void replay();
    // Ends the load; `invalidAt` is −1 or where the damage begins.
    void finish(std::int64_t invalidAt);

    ReadWriteSync& sync_;
    const TypeRegistry& registry_;
    Keystore& keystore_;
    Promise<Outcome> loaded_;
    // The piece the owner replays, and the one the worker reads meanwhile. Each side touches
    // only its own; they change places on the owner once a read has completed.
    Piece current_;
    Piece next_;
};

}  // namespace zorv
