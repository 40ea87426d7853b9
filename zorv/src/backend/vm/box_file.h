#pragma once
// The files of one open box as the I/O worker keeps them: the box file's read and append
// handles, the lock file, and where the next frames go. Worker thread only; the owner thread
// merely holds the pointer. How a compaction copies the live frames is compaction.h's, and how
// a repair's side file is named is side_file.h's; this class takes the lock, reads, appends,
// cuts, and swaps the compacted copy in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "backend/encoded_frames.h"
#include "backend/vm/side_file.h"
#include "platform/file.h"

namespace zorv {

// Opens `path` with `open`, one of platform::File's openings; what is no regular file (a folder,
// a FIFO) is refused with ZorvError of kind NotARegularFile, without waiting on it.
platform::File openRegularFile(platform::File (*open)(const std::filesystem::path&),
                               const std::filesystem::path& path);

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

    // Loading reads the box file in pieces of this size, so that it never holds the whole file.
    // Small enough that a piece the worker has just read is still in the processor's cache when
    // the owner decodes it, and that the two pieces held at a time add little to a large box.
    static constexpr std::size_t kPieceSize = 128u << 10;

    // `pieceSize` other than kPieceSize is for tests that make frames straddle pieces.
    BoxFile(std::filesystem::path boxPath, std::filesystem::path lockPath,
            std::size_t pieceSize = kPieceSize);

    const std::filesystem::path& boxPath() const { return boxPath_; }
    // The box file with ".zorv" replaced by ".zorvc".
    std::filesystem::path compactionPath() const;

    // Locks the lock file (creating it when missing) without waiting. Throws ZorvError of kind
    // BoxInUse, with the platform's wording, when another process holds it; any other failure
    // as the platform's error. Nothing else in the folder is touched before the lock is held.
    void lock();
    // Opens the read and append handles; the next frames go to the end of the file.
    void open();
    // At least `atLeast` bytes of the box file from `offset` on (fewer at its end), in pieces of
    // a bounded size so that loading never holds the whole file. The chunk reuses `buffer` when
    // it is large enough, so that a load does not take fresh memory for every piece.
    Chunk readChunk(std::uint64_t offset, std::size_t atLeast, Buffer buffer);

    // Cuts a damaged tail from `from` on, after copying it to a new side file next to the box
    // file, synced before the cut; the next frames go where the tail began. When the side file
    // cannot be written the box file stays as it is and the error propagates.
    SetAside setAsideFrom(std::uint64_t from);

    // Appends the batches with one write. On failure the file is cut back to where it was and
    // the error propagates; nothing of the batches counts as written.
    void append(std::span<const EncodedFrames* const> batches);

    // Rewrites the box file with the live frame of each key only, in file order, through the
    // compaction file, which reaches the device before it replaces the box file (durably, the
    // folder synced too). On failure the box file is the old one, whole, and the compaction file
    // is gone.
    void compact();

    // Writes the live frame of each key, as far as the box has written, to `target` and syncs
    // it: a snapshot of the box, made as a compaction's copy is, without replacing anything.
    void writeSnapshot(const std::filesystem::path& target);

    // Closes every handle and, if this box held the lock, deletes the lock file.
    void close();
    // Whether the box file is open (between open() and close()).
    bool isOpen() const { return readRaf_.isOpen(); }

  private:
    std::filesystem::path boxPath_;
    std::filesystem::path lockPath_;
    platform::File readRaf_;
    platform::File writeRaf_;
    std::size_t pieceSize_;
    platform::File lockRaf_;
    bool holdsLock_ = false;
    std::uint64_t appendOffset_ = 0;
    EncodeBuffer scratch_;  // joins the batches of one shared write
};

}  // namespace zorv
