#include "backend/vm/box_file.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "binary/binary_reader_impl.h"
#include "binary/little_endian.h"
#include "io/buffered_file_reader.h"
#include "io/buffered_file_writer.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

constexpr std::size_t kChunkSize = 1u << 20;

// Where a frame lies in the box file.
struct FrameSpan {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};
using LiveFrames = std::unordered_map<Key, FrameSpan, KeyHash>;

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

// The live frame of every key among the frames of `file` before `end`. The frames were written
// by this box or checked when it loaded, so only their lengths and keys are read.
LiveFrames findLiveFrames(platform::File& file, std::uint64_t end) {
    // Keys need no adapters.
    static const TypeRegistryImpl noAdapters;
    LiveFrames live;
    file.setPosition(0);
    BufferedFileReader reader(file);
    for (std::uint64_t offset = 0; offset < end;) {
        requireBytes(reader, 4);
        const std::uint32_t length = little_endian::loadUint32(reader.viewBytes(4).data());
        requireBytes(reader, length - 4);
        const auto frame = reader.viewBytes(length - 4);
        // Key and value, without the checksum at the end.
        BinaryReaderImpl keyReader(frame.first(length - 8), noAdapters);
        Key key = keyReader.readKey();
        if (keyReader.availableBytes() == 0) {
            live.erase(key);
        } else {
            live.insert_or_assign(std::move(key), FrameSpan{offset, length});
        }
        offset += length;
    }
    return live;
}

void copyFrames(platform::File& source, platform::File& target,
                const std::vector<FrameSpan>& inFileOrder) {
    source.setPosition(0);
    BufferedFileReader reader(source);
    BufferedFileWriter writer(target);
    for (const FrameSpan& span : inFileOrder) {
        skipGap(reader, span.offset - reader.position());
        requireBytes(reader, span.length);
        writer.write(reader.viewBytes(span.length));
    }
    writer.flush();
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

void BoxFile::lock() {
    lockRaf_ = platform::File::openWrite(lockPath_);
    lockRaf_.tryLockExclusive();
    holdsLock_ = true;
}

BoxFile::Chunk BoxFile::readChunk(std::uint64_t offset, std::size_t atLeast, Buffer buffer) {
    Chunk chunk{offset, std::move(buffer)};
    const std::uint64_t length = readRaf_.length();
    const std::uint64_t left = offset < length ? length - offset : 0;
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(atLeast, kChunkSize)));
    if (chunk.buffer.capacity < wanted) {
        chunk.buffer = {std::make_unique_for_overwrite<std::uint8_t[]>(wanted), wanted};
    }
    readRaf_.setPosition(offset);
    while (chunk.size < wanted) {
        const std::size_t got =
            readRaf_.read(chunk.buffer.data.get() + chunk.size, wanted - chunk.size);
        if (got == 0) break;
        chunk.size += got;
    }
    chunk.reachesEnd = offset + chunk.size >= length;
    return chunk;
}

void BoxFile::truncate(std::uint64_t length) {
    writeRaf_.truncate(length);
    writeRaf_.setPosition(length);
    appendOffset_ = length;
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
    appendOffset_ += size;
}

void BoxFile::compact() {
    std::vector<FrameSpan> inFileOrder;
    {
        const LiveFrames live = findLiveFrames(readRaf_, appendOffset_);
        inFileOrder.reserve(live.size());
        for (const auto& [key, span] : live) inFileOrder.push_back(span);
    }
    std::ranges::sort(inFileOrder, {}, &FrameSpan::offset);

    const std::filesystem::path compacted = compactionPath();
    try {
        platform::File target = platform::File::openWrite(compacted);
        copyFrames(readRaf_, target, inFileOrder);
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
}

void BoxFile::close() {
    readRaf_.close();
    writeRaf_.close();
    lockRaf_.close();
    // Only the holder may remove the lock file: another process may be holding it right now.
    if (std::exchange(holdsLock_, false)) std::filesystem::remove(lockPath_);
}

}  // namespace zorv
