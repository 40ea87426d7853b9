/*
 * Replays a box file into a keystore with reading and decoding overlapped. The worker reads a
 * piece and checks its frames; the owner swaps that piece in, queues the next read and then
 * decodes. So control circles through replayWhenRead, replay and readNext until a piece reaches
 * the end of the file or stops at an invalid frame, and finish settles the promise, after a cut if
 * one is needed. The callbacks hold the loader by shared_ptr, which keeps it alive while a read or
 * cut is pending, although the caller holds only the future.
 */
#include "backend/vm/box_file_loader.h"

#include "binary/binary_reader_impl.h"
#include "binary/frame.h"
#include "box/keystore.h"
#include "zorv/console.h"

namespace zorv {

BoxFileLoader::Piece BoxFileLoader::readPiece(BoxFile& file, std::uint64_t offset,
                                              std::size_t atLeast, BoxFile::Buffer buffer) {
    Piece piece{file.readChunk(offset, atLeast, std::move(buffer))};
    const std::span<const std::uint8_t> bytes = piece.chunk.bytes();
    while (piece.checkedEnd < bytes.size()) {
        const FrameExtent extent = FrameExtent::at(bytes.subspan(piece.checkedEnd));
        if (extent.kind == FrameExtent::Kind::CutOff) {
            piece.stop = Piece::Stop::FrameGoesOn;
            // Becomes `atLeast` of the next read, which starts at this frame again, so that a
            // frame longer than one piece can be read whole.
            piece.frameLength = extent.length;
            break;
        }
        if (extent.kind == FrameExtent::Kind::Invalid) {
            piece.stop = Piece::Stop::Invalid;
            break;
        }
        piece.checkedEnd += extent.length;
    }
    return piece;
}

BoxFileLoader::BoxFileLoader(ReadWriteSync& sync, const TypeRegistry& registry, Keystore& keystore)
    : sync_(sync), registry_(registry), keystore_(keystore), loaded_(sync.owner()) {}

BoxFileLoader::Piece BoxFileLoader::readFirstPiece(BoxFile& file) {
    return readPiece(file, 0, 0, {});
}

Future<BoxFileLoader::Outcome> BoxFileLoader::load(ReadWriteSync& sync,
                                                   const TypeRegistry& registry, Keystore& keystore,
                                                   Piece first) {
    auto loader = std::make_shared<BoxFileLoader>(sync, registry, keystore);
    loader->next_ = std::move(first);
    // The first piece is already in memory, so a ready future enters the same cycle that later
    // reads go through.
    loader->replayWhenRead(Future<void>::ready(sync.owner()));
    return loader->loaded_.future();
}

void BoxFileLoader::readNext(std::uint64_t offset, std::size_t atLeast) {
    replayWhenRead(
        sync_.syncReadWrite<void>([self = shared_from_this(), offset, atLeast](BoxFile& file) {
            self->next_ = readPiece(file, offset, atLeast, std::move(self->next_.chunk.buffer));
        }));
}

void BoxFileLoader::replayWhenRead(Future<void> reading) {
    reading.onComplete([self = shared_from_this()](const Future<void>& read) {
        // A piece that failed to decode has ended the load; the read queued behind it is moot.
        if (self->loaded_.isSettled()) return;
        if (read.hasError()) {
            self->loaded_.setError(read.error());
            return;
        }
        // The piece replayed last goes to `next_`, whose memory the next read reuses.
        std::swap(self->current_, self->next_);
        try {
            self->replay();
        } catch (...) {
            self->loaded_.setError(std::current_exception());
        }
    });
}

void BoxFileLoader::replay() {
    const BoxFile::Chunk& chunk = current_.chunk;
    // A frame cut off in a piece that reaches the end of the file has no rest to wait for: it ends
    // the load as an invalid one does.
    const bool more = !chunk.reachesEnd && current_.stop != Piece::Stop::Invalid;
    // The worker reads on while this piece is replayed.
    if (more) readNext(chunk.offset + current_.checkedEnd, current_.frameLength);
    BinaryReaderImpl reader(chunk.bytes().first(current_.checkedEnd), registry_);
    while (!reader.atEnd()) {
        const auto offset = static_cast<std::int64_t>(chunk.offset + reader.offset());
        keystore_.insert(reader.readCheckedFrame(offset), false);
    }
    if (!more) {
        const bool whole = current_.checkedEnd == chunk.size;
        // With a piece at offset 1000 of 500 bytes, checkedEnd 500 means whole and passes −1,
        // while checkedEnd 420 makes the cut begin at 1420.
        finish(whole ? -1 : static_cast<std::int64_t>(chunk.offset + current_.checkedEnd));
    }
}

void BoxFileLoader::finish(std::int64_t invalidAt) {
    if (invalidAt == -1) {
        loaded_.setValue(std::nullopt);
        return;
    }
    printLine("Recovering corrupted box.");
    const auto from = static_cast<std::uint64_t>(invalidAt);
    sync_
        .syncReadWrite<Outcome>(
            [from](BoxFile& file) -> Outcome { return file.setAsideFrom(from); })
        .onComplete([self = shared_from_this()](const Future<Outcome>& cut) {
            self->loaded_.completeFrom(cut);
        });
}

}  // namespace zorv
