#pragma once
// The files of one open box as the I/O worker keeps them: the box file's read and append
// handles, the lock file, where the next frames go, and an index of the live frame of every key
// in the file. Worker thread only; the owner thread merely holds the pointer.
//
// The index is what compaction copies, so the new file is exactly the old file's current state
// whatever writes are still queued behind the compaction. File positions live here alone: the
// offsets of in-memory frames are those read when the box was loaded and are not kept up to date.

#include <cstdint>
#include <filesystem>
#include <span>
#include <unordered_map>
#include <vector>

#include "backend/encoded_frames.h"
#include "platform/file.h"
#include "zorv/key.h"

namespace zorv {

// Where the live frame of a key lies in the box file.
struct FrameSpan {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};

class BoxFile {
public:
    BoxFile(std::filesystem::path boxPath, std::filesystem::path lockPath);

    const std::filesystem::path& boxPath() const { return boxPath_; }
    // The box file with ".zorv" replaced by ".zorvc".
    std::filesystem::path compactionPath() const;

    // Opens the read and append handles; the next frames go to the end of the file.
    void open();
    // Locks the lock file without waiting (the platform's error when another process holds it)
    // and returns the whole box file.
    Bytes lockAndRead();
    // Cuts a damaged tail: the file ends at `length` and the next frames go there.
    void truncate(std::uint64_t length);
    // Indexes the live frames of the file as loaded: `bytes` up to `end`, whose frames the
    // owner has already checked while replaying them.
    void indexLoadedFrames(std::span<const std::uint8_t> bytes, std::uint64_t end);

    // Appends the batches with one write. On failure the file is cut back to where it was and
    // the error propagates; nothing of the batches counts as written.
    void append(std::span<const EncodedFrames* const> batches);

    // Rewrites the box file with the live frames only, in file order, through the compaction
    // file, which then replaces the box file.
    void compact();

    // Closes every handle and, if this box held the lock, deletes the lock file.
    void close();

    std::uint64_t appendOffset() const { return appendOffset_; }
    std::size_t liveFrameCount() const { return liveFrames_.size(); }

private:
    void copyLiveFrames(platform::File& target,
                        const std::vector<std::pair<const Key, FrameSpan>*>& inFileOrder);
    void recordWritten(const EncodedFrames& batch, std::uint64_t offset);

    std::filesystem::path boxPath_;
    std::filesystem::path lockPath_;
    platform::File readRaf_;
    platform::File writeRaf_;
    platform::File lockRaf_;
    bool holdsLock_ = false;
    std::uint64_t appendOffset_ = 0;
    std::unordered_map<Key, FrameSpan, KeyHash> liveFrames_;
    Bytes scratch_;  // joins the batches of one shared write
};

}  // namespace zorv
