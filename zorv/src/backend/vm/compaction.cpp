#include "backend/vm/compaction.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "binary/binary_reader_impl.h"
#include "binary/little_endian.h"
#include "io/buffered_file_reader.h"
#include "io/buffered_file_writer.h"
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

// The live frame of every key among the frames of `file` before `end`.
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

}  // namespace

void writeCompactedFile(platform::File& source, std::uint64_t end,
                        const std::filesystem::path& target) {
    std::vector<FrameSpan> inFileOrder;
    {
        const LiveFrames live = findLiveFrames(source, end);
        inFileOrder.reserve(live.size());
        for (const auto& [key, span] : live) inFileOrder.push_back(span);
    }
    std::ranges::sort(inFileOrder, {}, &FrameSpan::offset);

    try {
        platform::File copy = platform::File::openWrite(target);
        copyFrames(source, copy, inFileOrder);
        // A power cut after the rename must find the new file complete.
        copy.sync();
        copy.close();
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw;
    }
}

}  // namespace zorv
