#include "backend/vm/box_file_loader.h"

#include "binary/binary_reader_impl.h"
#include "binary/frame.h"
#include "box/keystore.h"
#include "zorv/console.h"

namespace zorv {

BoxFileLoader::Piece BoxFileLoader::readPiece(BoxFile& file, std::uint64_t offset,
                                              std::size_t atLeast) {
    Piece piece{file.readChunk(offset, atLeast)};
    const std::span<const std::uint8_t> bytes = piece.chunk.bytes();
    while (piece.checkedEnd < bytes.size()) {
        const FrameExtent extent = FrameExtent::at(bytes.subspan(piece.checkedEnd));
        if (extent.kind == FrameExtent::Kind::CutOff) {
            piece.stop = Piece::Stop::FrameGoesOn;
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

Future<void> BoxFileLoader::load(ReadWriteSync& sync, const TypeRegistry& registry,
                                 Keystore& keystore) {
    auto loader = std::make_shared<BoxFileLoader>(sync, registry, keystore);
    loader->replayWhenRead(sync.syncReadWrite<Piece>([](BoxFile& file) {
        file.lock();
        return readPiece(file, 0, 0);
    }));
    return loader->loaded_.future();
}

void BoxFileLoader::replayWhenRead(Future<Piece> reading) {
    reading.onComplete([self = shared_from_this()](const Future<Piece>& read) {
        if (read.hasError()) {
            self->loaded_.setError(read.error());
            return;
        }
        try {
            self->replay(read.get());
        } catch (...) {
            self->loaded_.setError(std::current_exception());
        }
    });
}

void BoxFileLoader::replay(const Piece& piece) {
    const BoxFile::Chunk& chunk = piece.chunk;
    const bool more = !chunk.reachesEnd && piece.stop != Piece::Stop::Invalid;
    Future<Piece> next;
    if (more) {
        // The worker reads on while this piece is replayed.
        const std::uint64_t from = chunk.offset + piece.checkedEnd;
        const std::size_t atLeast = piece.frameLength;
        next = sync_.syncReadWrite<Piece>(
            [from, atLeast](BoxFile& file) { return readPiece(file, from, atLeast); });
    }
    BinaryReaderImpl reader(chunk.bytes().first(piece.checkedEnd), registry_);
    while (!reader.atEnd()) {
        const auto offset = static_cast<std::int64_t>(chunk.offset + reader.offset());
        keystore_.insert(reader.readCheckedFrame(offset), false);
    }
    if (more) {
        replayWhenRead(std::move(next));
    } else {
        const bool whole = piece.checkedEnd == chunk.size;
        finish(whole ? -1 : static_cast<std::int64_t>(chunk.offset + piece.checkedEnd));
    }
}

void BoxFileLoader::finish(std::int64_t invalidAt) {
    if (invalidAt == -1) {
        loaded_.setValue();
        return;
    }
    printLine("Recovering corrupted box.");
    const auto end = static_cast<std::uint64_t>(invalidAt);
    sync_.syncReadWrite<void>([end](BoxFile& file) { file.truncate(end); })
        .onComplete([self = shared_from_this()](const Future<void>& truncated) {
            self->loaded_.completeFrom(truncated);
        });
}

}  // namespace zorv
