/*
 * Carries out the file operations of one box: locking, piecewise reading, appending, cutting a
 * tail and swapping in a compacted copy. lock() comes first, then open(), which the reads and
 * writes need; close() ends both. appendOffset_ ties them together: it marks the end of what has
 * been fully written, so a failed append is cut back to it, and a compaction or snapshot copies
 * only up to it.
 */
#include "backend/vm/box_file.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "backend/vm/compaction.h"
#include "backend/vm/side_file.h"
#include "zorv/format.h"
#include "zorv/zorv_error.h"

namespace zorv {

BoxFile::BoxFile(std::filesystem::path boxPath, std::filesystem::path lockPath,
                 std::size_t pieceSize)
    : boxPath_(std::move(boxPath)), lockPath_(std::move(lockPath)), pieceSize_(pieceSize) {}

std::filesystem::path BoxFile::compactionPath() const {
    std::filesystem::path path = boxPath_;
    path.replace_extension(format::kCompactionFileExtension);
    return path;
}

platform::File openRegularFile(platform::File (*open)(const std::filesystem::path&),
                               const std::filesystem::path& path) {
    try {
        return open(path);
    } catch (const platform::NotRegularFileError& refused) {
        // Only this refusal changes type; other errors from the opening pass through as they are.
        throw ZorvError(refused.what(), ZorvErrorKind::NotARegularFile);
    }
}

void BoxFile::lock() {
    // Opened without truncation: a lock file that another process holds stays as it is.
    lockRaf_ = openRegularFile(platform::File::openAppend, lockPath_);
    try {
        lockRaf_.tryLockExclusive();
    } catch (const platform::LockHeldError& held) {
        lockRaf_.close();
        throw ZorvError(held.what(), ZorvErrorKind::BoxInUse);
    }
    // Set only once the lock is taken, so that close() after a refused lock() leaves the other
    // holder's file in place.
    holdsLock_ = true;
}

void BoxFile::open() {
    readRaf_ = openRegularFile(platform::File::openRead, boxPath_);
    writeRaf_ = openRegularFile(platform::File::openAppend, boxPath_);
    appendOffset_ = writeRaf_.length();
}

BoxFile::Chunk BoxFile::readChunk(std::uint64_t offset, std::size_t atLeast, Buffer buffer) {
    Chunk chunk{offset, std::move(buffer)};
    const std::uint64_t length = readRaf_.length();
    const std::uint64_t left = offset < length ? length - offset : 0;
    // Asks for the larger of `atLeast` and the piece size, capped by what the file has left: with
    // pieces of 131072, a request for 200000 with 150000 left reads 150000. An offset at or past
    // the end gives an empty chunk that reaches the end.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(atLeast, pieceSize_)));
    if (chunk.buffer.capacity < wanted) {
        chunk.buffer = {std::make_unique_for_overwrite<std::uint8_t[]>(wanted), wanted};
    }
    readRaf_.setPosition(offset);
    // One read may return fewer bytes than asked, so it repeats until the chunk is full or the
    // file ends.
    while (chunk.size < wanted) {
        const std::size_t got =
            readRaf_.read(chunk.buffer.data.get() + chunk.size, wanted - chunk.size);
        if (got == 0) break;
        chunk.size += got;
    }
    chunk.reachesEnd = offset + chunk.size >= length;
    return chunk;
}

SetAside BoxFile::setAsideFrom(std::uint64_t from) {
    const SetAside kept = setAsideDamage(readRaf_, from, boxPath_);
    writeRaf_.truncate(from);
    // Position and offset move together with the cut; a stale offset would make a later failed
    // append cut back to the wrong place.
    writeRaf_.setPosition(from);
    appendOffset_ = from;
    return kept;
}

void BoxFile::append(std::span<const EncodedFrames* const> batches) {
    // `batches` must not be empty. A lone batch is written straight from its own buffer; only
    // several are joined in scratch_ first.
    const std::uint8_t* data = batches.front()->bytes.data();
    std::size_t size = batches.front()->bytes.size();
    if (batches.size() > 1) {
        scratch_.clear();
        for (const EncodedFrames* batch : batches) {
            scratch_.insert(scratch_.end(), batch->bytes.begin(), batch->bytes.end());
        }
        data = scratch_.data();
        size = scratch_.size();
    }
    try {
        writeRaf_.writeAll(data, size);
    } catch (...) {
        // A partial write must not stay in the file: the next frames go where this one began.
        try {
            // An error from this cut is swallowed so that the caller gets the write's own error.
            // appendOffset_ has not moved yet, so it still names the old end.
            writeRaf_.truncate(appendOffset_);
        } catch (...) {
        }
        writeRaf_.setPosition(appendOffset_);
        throw;
    }
    appendOffset_ += size;
}

void BoxFile::compact() {
    const std::filesystem::path compacted = compactionPath();
    // If the copy fails, the error leaves here with both handles open and the box file not
    // replaced.
    writeCompactedFile(readRaf_, appendOffset_, compacted);
    // Handles kept open across the replacement could go on referring to the old file.
    readRaf_.close();
    writeRaf_.close();
    std::exception_ptr replaceError;
    try {
        platform::replaceDurably(compacted, boxPath_);
    } catch (...) {
        // Held back until open() has restored the handles and appendOffset_; thrown at once, it
        // would leave the box closed.
        replaceError = std::current_exception();
        std::error_code ignored;
        std::filesystem::remove(compacted, ignored);
    }
    // Whether or not the new file took the old one's place, the box goes on with the file there.
    open();
    if (replaceError) std::rethrow_exception(replaceError);
}

void BoxFile::writeSnapshot(const std::filesystem::path& target) {
    writeCompactedFile(readRaf_, appendOffset_, target);
}

void BoxFile::close() {
    readRaf_.close();
    writeRaf_.close();
    lockRaf_.close();
    // Only the holder may remove the lock file: another process may be holding it right now.
    if (std::exchange(holdsLock_, false)) std::filesystem::remove(lockPath_);
}

}  // namespace zorv
