/*
 * Reads a box file from its start, one checked frame at a time, and stops at the first bytes that
 * are not a valid frame. scan() passes on each frame, deletions included. scanEntries() and
 * readContents() reduce the frames to the last value of each key, in key order. The first
 * remembers only file positions and reads the surviving frames again, while the second holds the
 * values in memory.
 */
#include "zorv/box_file_reader.h"

#include <map>
#include <optional>
#include <span>

#include "binary/binary_reader_impl.h"
#include "binary/frame.h"
#include "box/default_key_comparator.h"
#include "io/buffered_file_reader.h"
#include "io/frame_walk.h"
#include "platform/file.h"
#include "registry/with_builtin_adapters.h"
#include "zorv/format.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

// std::map needs a strict "less than", so only a negative result of the three-way comparison
// counts; equal keys then share one entry.
struct KeyOrder {
    bool operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b) < 0; }
};

// Hands every valid frame of `file`, read from its start, to `onFrame`.
BoxFileExtent scanFrames(platform::File& file, const TypeRegistry& registry,
                         const BoxFileReader::FrameHandler& onFrame) {
    BoxFileExtent extent;
    extent.fileSize = file.length();
    BufferedFileReader reader(file);
    std::uint64_t offset = 0;
    while (offset < extent.fileSize) {
        // Ends the scan without an error. Frames of 20 and 30 bytes followed by 5 stray bytes give
        // a fileSize of 55 and a validEnd of 50.
        const auto bytes = validFrameAhead(reader, extent.fileSize - offset);
        if (!bytes) break;
        BinaryReaderImpl decoder(*bytes, registry);
        // Decoded while the view into the reader's buffer still holds; the next validFrameAhead()
        // may move or replace those bytes. An exception from here or from onFrame ends the scan,
        // and no extent is returned.
        Frame frame = decoder.readCheckedFrame(static_cast<std::int64_t>(offset));
        reader.skip(bytes->size());
        onFrame(BoxFileFrame{std::move(frame.key), std::move(frame.value), frame.deleted, offset,
                             frame.length});
        offset += frame.length;
    }
    extent.validEnd = offset;
    return extent;
}

}  // namespace

BoxFileReader::BoxFileReader(std::filesystem::path path, const TypeRegistry& registry)
    : path_(std::move(path)), registry_(registry) {}

BoxFileExtent BoxFileReader::scan(const FrameHandler& onFrame) const {
    platform::File file = platform::File::openRead(path_);
    return scanFrames(file, WithBuiltinAdapters(registry_), onFrame);
}

BoxFileExtent BoxFileReader::scanEntries(const FrameHandler& onEntry) const {
    platform::File file = platform::File::openRead(path_);
    const WithBuiltinAdapters registry(registry_);
    struct Place {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
    };
    // Holds a place per live key instead of its value, so memory does not grow with the size of
    // the values. A later frame overwrites the place, and a deletion removes it until the key is
    // written again.
    std::map<Key, Place, KeyOrder> lastFrames;
    const BoxFileExtent extent = scanFrames(file, registry, [&lastFrames](BoxFileFrame&& frame) {
        if (frame.deletion) {
            lastFrames.erase(frame.key);
        } else {
            lastFrames.insert_or_assign(std::move(frame.key), Place{frame.offset, frame.length});
        }
    });
    std::vector<std::uint8_t> bytes;
    // Goes in key order, not file order, hence the seek before each read.
    for (const auto& [key, place] : lastFrames) {
        bytes.resize(place.length);
        file.setPosition(place.offset);
        // The first pass checked these bytes, but the file may have changed since, so length and
        // checksum are tested again before decoding.
        if (file.read(bytes.data(), bytes.size()) != bytes.size() ||
            FrameExtent::at(bytes).kind != FrameExtent::Kind::Whole) {
            throw ZorvError("The box file changed while it was read.", ZorvErrorKind::DamagedFile);
        }
        BinaryReaderImpl decoder(bytes, registry);
        Frame frame = decoder.readCheckedFrame(static_cast<std::int64_t>(place.offset));
        onEntry(BoxFileFrame{std::move(frame.key), std::move(frame.value), frame.deleted,
                             place.offset, frame.length});
    }
    return extent;
}

BoxFileContents BoxFileReader::readContents() const {
    std::map<Key, Value, KeyOrder> entries;
    BoxFileContents contents;
    contents.extent = scan([&entries](BoxFileFrame&& frame) {
        if (frame.deletion) {
            entries.erase(frame.key);
        } else {
            entries.insert_or_assign(std::move(frame.key), std::move(frame.value));
        }
    });
    contents.entries.reserve(entries.size());
    while (!entries.empty()) {
        // Keys inside a map are const; taking the node out lets the key be moved instead of
        // copied.
        auto entry = entries.extract(entries.begin());
        contents.entries.emplace_back(std::move(entry.key()), std::move(entry.mapped()));
    }
    return contents;
}

}  // namespace zorv
