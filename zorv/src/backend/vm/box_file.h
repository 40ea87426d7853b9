#pragma once
// The files of one open box as the I/O worker keeps them: the box file's read and append
// handles, the lock file, and where the next frames go. Worker thread only; the owner thread
// merely holds the pointer.
//
// Compaction works from the file itself: it finds the live frame of every key in the file as
// it is when the compaction's turn comes, so the new file is exactly the old file's current
// state whatever writes are still queued behind it, and nothing per key is kept in memory
// between compactions.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "backend/encoded_frames.h"
#include "platform/file.h"

namespace zorv {

class BoxFile {
public:
    // A piece of the box file, read while the box loads.
    // Memory for chunks; not zero-filled first, since the read overwrites it.
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t capacity = 0;
    };
    struct Chunk {
        std::uint64_t offset = 0;
        Buffer buffer;
        std::size_t size = 0;
        bool reachesEnd = false;  // the file ends with this chunk

        std::span<const std::uint8_t> bytes() const { return {buffer.data.get(), size}; }
    };

    BoxFile(std::filesystem::path boxPath, std::filesystem::path lockPath);

    const std::filesystem::path& boxPath() const { return boxPath_; }
    // The box file with ".zorv" replaced by ".zorvc".
    std::filesystem::path compactionPath() const;

    // Opens the read and append handles; the next frames go to the end of the file.
    void open();
    // Locks the lock file without waiting; throws the platform's error when another process
    // holds it.
    void lock();
    // At least `atLeast` bytes of the box file from `offset` on (fewer at its end), in pieces of
    // a bounded size so that loading never holds the whole file. The chunk reuses `buffer` when
    // it is large enough, so that a load does not take fresh memory for every piece.
    Chunk readChunk(std::uint64_t offset, std::size_t atLeast, Buffer buffer);
    // Cuts a damaged tail: the file ends at `length` and the next frames go there.
    void truncate(std::uint64_t length);

    // Appends the batches with one write. On failure the file is cut back to where it was and
    // the error propagates; nothing of the batches counts as written.
    void append(std::span<const EncodedFrames* const> batches);

    // Rewrites the box file with the live frame of each key only, in file order, through the
    // compaction file, which then replaces the box file.
    void compact();

    // Closes every handle and, if this box held the lock, deletes the lock file.
    void close();

    std::uint64_t appendOffset() const { return appendOffset_; }

private:
    std::filesystem::path boxPath_;
    std::filesystem::path lockPath_;
    platform::File readRaf_;
    platform::File writeRaf_;
    platform::File lockRaf_;
    bool holdsLock_ = false;
    std::uint64_t appendOffset_ = 0;
    Bytes scratch_;  // joins the batches of one shared write
};

}  // namespace zorv
