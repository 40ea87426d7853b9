#include "backend/vm/box_file.h"

#include <algorithm>
#include <utility>

#include "binary/binary_reader_impl.h"
#include "binary/little_endian.h"
#include "io/buffered_file_reader.h"
#include "io/buffered_file_writer.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

using IndexEntry = std::pair<const Key, FrameSpan>;

// Makes `n` bytes available to `reader`, or fails the compaction.
void requireBytes(BufferedFileReader& reader, std::size_t n) {
    if (reader.remaining() < n && reader.loadBytes(n) < n) {
        throw ZorvError("Could not compact box: Unexpected EOF.");
    }
}

// Skips `gap` bytes of obsolete frames without growing the buffer beyond its usual size.
void skipGap(BufferedFileReader& reader, std::uint64_t gap) {
    while (gap > 0) {
        const auto step = static_cast<std::size_t>(
            std::min<std::uint64_t>(gap, BufferedFileReader::kDefaultBufferSize));
        requireBytes(reader, step);
        reader.skip(step);
        gap -= step;
    }
}

}  // namespace

BoxFile::BoxFile(std::filesystem::path boxPath, std::filesystem::path lockPath)
    : boxPath_(std::move(boxPath)), lockPath_(std::move(lockPath)) {}

std::filesystem::path BoxFile::compactionPath() const {
    std::filesystem::path path = boxPath_;
    path.replace_extension(".zorvc");
    return path;
}

void BoxFile::open() {
    readRaf_ = platform::File::openRead(boxPath_);
    writeRaf_ = platform::File::openAppend(boxPath_);
    appendOffset_ = writeRaf_.length();
}

Bytes BoxFile::lockAndRead() {
    lockRaf_ = platform::File::openWrite(lockPath_);
    lockRaf_.tryLockExclusive();
    holdsLock_ = true;
    return platform::readWholeFile(boxPath_);
}

void BoxFile::truncate(std::uint64_t length) {
    writeRaf_.truncate(length);
    writeRaf_.setPosition(length);
    appendOffset_ = length;
}

void BoxFile::indexLoadedFrames(std::span<const std::uint8_t> bytes, std::uint64_t end) {
    // Keys need no adapters: an empty registry will do.
    static const TypeRegistryImpl noAdapters;
    liveFrames_.clear();
    for (std::uint64_t offset = 0; offset < end;) {
        const std::uint32_t length = little_endian::loadUint32(bytes.data() + offset);
        // Key and value, without the length before and the checksum after.
        BinaryReaderImpl reader(bytes.subspan(offset + 4, length - 8), noAdapters);
        Key key = reader.readKey();
        if (reader.availableBytes() == 0) {
            liveFrames_.erase(key);
        } else {
            liveFrames_.insert_or_assign(std::move(key), FrameSpan{offset, length});
        }
        offset += length;
    }
}

void BoxFile::append(std::span<const EncodedFrames* const> batches) {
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
            writeRaf_.truncate(appendOffset_);
        } catch (...) {
        }
        writeRaf_.setPosition(appendOffset_);
        throw;
    }
    std::uint64_t offset = appendOffset_;
    for (const EncodedFrames* batch : batches) {
        recordWritten(*batch, offset);
        offset += batch->bytes.size();
    }
    appendOffset_ = offset;
}

void BoxFile::recordWritten(const EncodedFrames& batch, std::uint64_t offset) {
    for (const FrameSlot& slot : batch.slots) {
        if (slot.deleted) {
            liveFrames_.erase(slot.key);
        } else {
            liveFrames_.insert_or_assign(slot.key, FrameSpan{offset, slot.length});
        }
        offset += slot.length;
    }
}

void BoxFile::compact() {
    std::vector<IndexEntry*> inFileOrder;
    inFileOrder.reserve(liveFrames_.size());
    for (IndexEntry& entry : liveFrames_) inFileOrder.push_back(&entry);
    std::ranges::sort(inFileOrder, {}, [](const IndexEntry* e) { return e->second.offset; });

    const std::filesystem::path compacted = compactionPath();
    try {
        platform::File target = platform::File::openWrite(compacted);
        copyLiveFrames(target, inFileOrder);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(compacted, ignored);
        throw;
    }
    readRaf_.close();
    writeRaf_.close();
    std::error_code renameError;
    std::filesystem::rename(compacted, boxPath_, renameError);
    // Whether or not the new file took the old one's place, the box goes on with the file there.
    open();
    if (renameError) {
        throw std::filesystem::filesystem_error("rename", compacted, boxPath_, renameError);
    }

    std::uint64_t offset = 0;
    for (IndexEntry* entry : inFileOrder) {
        entry->second.offset = offset;
        offset += entry->second.length;
    }
}

void BoxFile::copyLiveFrames(platform::File& target, const std::vector<IndexEntry*>& inFileOrder) {
    readRaf_.setPosition(0);
    BufferedFileReader reader(readRaf_);
    BufferedFileWriter writer(target);
    for (const IndexEntry* entry : inFileOrder) {
        const FrameSpan& span = entry->second;
        skipGap(reader, span.offset - reader.position());
        requireBytes(reader, span.length);
        writer.write(reader.viewBytes(span.length));
    }
    writer.flush();
}

void BoxFile::close() {
    readRaf_.close();
    writeRaf_.close();
    lockRaf_.close();
    // Only the holder may remove the lock file: another process may be holding it right now.
    if (std::exchange(holdsLock_, false)) std::filesystem::remove(lockPath_);
}

}  // namespace zorv
