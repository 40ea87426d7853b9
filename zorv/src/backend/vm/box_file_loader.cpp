#include "backend/vm/box_file_loader.h"

#include <span>

#include "binary/frame_helper.h"
#include "binary/little_endian.h"
#include "box/keystore.h"
#include "zorv/console.h"

namespace zorv {

namespace {

// How far the frames of a piece reach by their length fields alone, and what stops them there.
struct FrameRun {
    enum class End { AtPieceEnd, FrameGoesOn, BadLength };
    std::size_t end = 0;
    End stop = End::AtPieceEnd;
    std::size_t frameLength = 0;  // of the frame that goes on past the piece
};

FrameRun runOfFrames(std::span<const std::uint8_t> bytes) {
    FrameRun run;
    while (run.end < bytes.size()) {
        const std::size_t left = bytes.size() - run.end;
        if (left < 4) {
            run.stop = FrameRun::End::FrameGoesOn;
            return run;
        }
        const std::uint32_t length = little_endian::loadUint32(bytes.data() + run.end);
        if (length < 8) {
            run.stop = FrameRun::End::BadLength;
            return run;
        }
        if (length > left) {
            run.stop = FrameRun::End::FrameGoesOn;
            run.frameLength = length;
            return run;
        }
        run.end += length;
    }
    return run;
}

}  // namespace

BoxFileLoader::BoxFileLoader(ReadWriteSync& sync, const TypeRegistry& registry, Keystore& keystore)
    : sync_(sync), registry_(registry), keystore_(keystore), loaded_(sync.owner()) {}

Future<void> BoxFileLoader::load(ReadWriteSync& sync, const TypeRegistry& registry,
                                 Keystore& keystore) {
    auto loader = std::make_shared<BoxFileLoader>(sync, registry, keystore);
    loader->replayWhenRead(sync.syncReadWrite<BoxFile::Chunk>([](BoxFile& file) {
        file.lock();
        return file.readChunk(0, 0);
    }));
    return loader->loaded_.future();
}

void BoxFileLoader::replayWhenRead(Future<BoxFile::Chunk> reading) {
    reading.onComplete([self = shared_from_this()](const Future<BoxFile::Chunk>& read) {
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

void BoxFileLoader::replay(const BoxFile::Chunk& chunk) {
    const FrameRun run = runOfFrames(chunk.bytes);
    const bool more = !chunk.reachesEnd && run.stop != FrameRun::End::BadLength;
    Future<BoxFile::Chunk> next;
    if (more) {
        // The worker reads on while this piece is replayed.
        const std::uint64_t from = chunk.offset + run.end;
        const std::size_t atLeast = run.frameLength;
        next = sync_.syncReadWrite<BoxFile::Chunk>(
            [from, atLeast](BoxFile& file) { return file.readChunk(from, atLeast); });
    }
    const std::int64_t invalid = FrameHelper::replay(
        std::span(chunk.bytes).first(run.end), registry_, [this, &chunk](Frame&& frame) {
            frame.offset += static_cast<std::int64_t>(chunk.offset);
            keystore_.insert(std::move(frame), false);
        });
    if (invalid != -1) {
        finish(static_cast<std::int64_t>(chunk.offset) + invalid);
    } else if (more) {
        replayWhenRead(std::move(next));
    } else {
        const bool whole = run.end == chunk.bytes.size();
        finish(whole ? -1 : static_cast<std::int64_t>(chunk.offset + run.end));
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
