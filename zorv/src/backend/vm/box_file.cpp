#include "backend/vm/box_file.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "binary/binary_reader_impl.h"
#include "binary/little_endian.h"
#include "io/buffered_file_reader.h"
#include "io/buffered_file_writer.h"
#include "platform/local_time.h"
#include "zorv/format.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

// Where a frame lies in the box file.
struct FrameSpan {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};
using LiveFrames = std::unordered_map<Key, FrameSpan, KeyHash>;

// Makes `n` bytes available to `reader`, or fails the compaction.
void requireBytes(BufferedFileReader& reader, std::size_t n) {
    if (reader.remaining() < n && reader.loadBytes(n) < n) {
        throw ZorvError("Could not compact box: Unexpected EOF.", ZorvErrorKind::DamagedFile);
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
        requireBytes(reader, format::kFrameLengthSize);
        const std::uint32_t length =
            little_endian::loadUint32(reader.viewBytes(format::kFrameLengthSize).data());
        requireBytes(reader, length - format::kFrameLengthSize);
        const auto frame = reader.viewBytes(length - format::kFrameLengthSize);
        // Key and value, without the checksum at the end.
        BinaryReaderImpl keyReader(frame.first(length - format::kMinFrameLength), noAdapters);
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

// "yyyyMMdd-HHmmss" of the local time now.
std::string localTimestamp() {
    using namespace std::chrono;
    const std::int64_t utc = floor<seconds>(system_clock::now()).time_since_epoch().count();
    const sys_seconds local{seconds(utc + platform::localUtcOffsetSeconds(utc))};
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    // Every field but the year is below 100.
    const auto twoDigits = [](long long n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    return std::to_string(static_cast<int>(date.year())) +
           twoDigits(static_cast<unsigned>(date.month())) +
           twoDigits(static_cast<unsigned>(date.day())) + "-" + twoDigits(time.hours().count()) +
           twoDigits(time.minutes().count()) + twoDigits(time.seconds().count());
}

// A new side file for the damaged tail of `boxPath`; a name that is taken is never reused.
platform::File createSideFile(const std::filesystem::path& boxPath) {
    const std::string stem =
        platform::utf8Text(boxPath.filename()) + format::kDamagedFileInfix + localTimestamp();
    for (int attempt = 1;; ++attempt) {
        const std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        try {
            return platform::File::createNew(boxPath.parent_path() / platform::pathFromUtf8(name));
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::file_exists) throw;
        }
    }
}

}  // namespace

BoxFile::BoxFile(std::filesystem::path boxPath, std::filesystem::path lockPath,
                 std::size_t pieceSize)
    : boxPath_(std::move(boxPath)), lockPath_(std::move(lockPath)), pieceSize_(pieceSize) {}

std::filesystem::path BoxFile::compactionPath() const {
    std::filesystem::path path = boxPath_;
    path.replace_extension(format::kCompactionFileExtension);
    return path;
}

void BoxFile::lock() {
    // Opened without truncation: a lock file that another process holds stays as it is.
    lockRaf_ = platform::File::openAppend(lockPath_);
    try {
        lockRaf_.tryLockExclusive();
    } catch (const platform::LockHeldError& held) {
        lockRaf_.close();
        throw ZorvError(held.what(), ZorvErrorKind::BoxInUse);
    }
    holdsLock_ = true;
}

void BoxFile::open() {
    readRaf_ = platform::File::openRead(boxPath_);
    writeRaf_ = platform::File::openAppend(boxPath_);
    appendOffset_ = writeRaf_.length();
}

BoxFile::Chunk BoxFile::readChunk(std::uint64_t offset, std::size_t atLeast, Buffer buffer) {
    Chunk chunk{offset, std::move(buffer)};
    const std::uint64_t length = readRaf_.length();
    const std::uint64_t left = offset < length ? length - offset : 0;
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(atLeast, pieceSize_)));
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

BoxFile::SetAside BoxFile::setAsideFrom(std::uint64_t from) {
    SetAside kept;
    platform::File side = createSideFile(boxPath_);
    kept.sideFile = side.path();
    try {
        readRaf_.setPosition(from);
        BufferedFileReader reader(readRaf_);
        BufferedFileWriter writer(side);
        while (reader.loadBytes(1) > 0) {
            const std::size_t available = reader.remaining();
            writer.write(reader.viewBytes(available));
            kept.bytes += available;
        }
        writer.flush();
        side.sync();
        side.close();
    } catch (...) {
        // Half a copy would pass for the damage kept.
        side = platform::File();
        std::error_code ignored;
        std::filesystem::remove(kept.sideFile, ignored);
        throw;
    }
    writeRaf_.truncate(from);
    writeRaf_.setPosition(from);
    appendOffset_ = from;
    return kept;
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
    const auto discardCompacted = [&compacted] {
        std::error_code ignored;
        std::filesystem::remove(compacted, ignored);
    };
    try {
        platform::File target = platform::File::openWrite(compacted);
        copyFrames(readRaf_, target, inFileOrder);
        // Whole on the device before it may replace the box file: a power cut after the rename
        // must find the new file complete.
        target.sync();
        target.close();
    } catch (...) {
        discardCompacted();
        throw;
    }
    readRaf_.close();
    writeRaf_.close();
    std::exception_ptr replaceError;
    try {
        platform::replaceDurably(compacted, boxPath_);
    } catch (...) {
        replaceError = std::current_exception();
        discardCompacted();
    }
    // Whether or not the new file took the old one's place, the box goes on with the file there.
    open();
    if (replaceError) std::rethrow_exception(replaceError);
}

void BoxFile::close() {
    readRaf_.close();
    writeRaf_.close();
    lockRaf_.close();
    // Only the holder may remove the lock file: another process may be holding it right now.
    if (std::exchange(holdsLock_, false)) std::filesystem::remove(lockPath_);
}

}  // namespace zorv
