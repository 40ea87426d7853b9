#include "zorv/box_file_reader.h"

#include <map>
#include <optional>
#include <span>

#include "adapters/builtin_adapters.h"
#include "binary/binary_reader_impl.h"
#include "binary/frame.h"
#include "binary/little_endian.h"
#include "box/default_key_comparator.h"
#include "io/buffered_file_reader.h"
#include "platform/file.h"
#include "zorv/format.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

// The caller's adapters, and the built-in ones for the type ids the caller has none for: the
// built-in types are part of the file format, which a reader should not have to be told.
class ReadingRegistry final : public TypeRegistry {
  public:
    explicit ReadingRegistry(const TypeRegistry& adapters) : adapters_(adapters) {}

    const ResolvedAdapter* findAdapterForValue(const Value& value) const override {
        return adapters_.findAdapterForValue(value);
    }
    const ResolvedAdapter* findAdapterForTypeId(int typeId) const override {
        if (const ResolvedAdapter* own = adapters_.findAdapterForTypeId(typeId)) return own;
        return builtins().findAdapterForTypeId(typeId);
    }

  private:
    static const TypeRegistryImpl& builtins() {
        static const TypeRegistryImpl registry = [] {
            TypeRegistryImpl made;
            registerBuiltinAdapters(made);
            return made;
        }();
        return registry;
    }

    const TypeRegistry& adapters_;
};

// The whole frame with a matching checksum that the unread bytes of `reader` begin with, when
// `left` bytes of the file remain; none when they begin with anything else. The frame is left
// unread.
std::optional<std::span<const std::uint8_t>> validFrameAhead(BufferedFileReader& reader,
                                                             std::uint64_t left) {
    if (reader.loadBytes(format::kFrameLengthSize) < format::kFrameLengthSize) return std::nullopt;
    const std::uint32_t length =
        little_endian::loadUint32(reader.peekBytes(format::kFrameLengthSize).data());
    // A frame that would reach past the end is torn, or its length is damaged: either way its
    // bytes are never loaded, so that a damaged length cannot make the scan take memory for it.
    if (length > left || reader.loadBytes(length) < length) return std::nullopt;
    const std::span<const std::uint8_t> frame = reader.peekBytes(length);
    if (FrameExtent::at(frame).kind != FrameExtent::Kind::Whole) return std::nullopt;
    return frame;
}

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
        const auto bytes = validFrameAhead(reader, extent.fileSize - offset);
        if (!bytes) break;
        BinaryReaderImpl decoder(*bytes, registry);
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
    return scanFrames(file, ReadingRegistry(registry_), onFrame);
}

BoxFileExtent BoxFileReader::scanEntries(const FrameHandler& onEntry) const {
    platform::File file = platform::File::openRead(path_);
    const ReadingRegistry registry(registry_);
    struct Place {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
    };
    std::map<Key, Place, KeyOrder> lastFrames;
    const BoxFileExtent extent = scanFrames(file, registry, [&lastFrames](BoxFileFrame&& frame) {
        if (frame.deletion) {
            lastFrames.erase(frame.key);
        } else {
            lastFrames.insert_or_assign(std::move(frame.key), Place{frame.offset, frame.length});
        }
    });
    std::vector<std::uint8_t> bytes;
    for (const auto& [key, place] : lastFrames) {
        bytes.resize(place.length);
        file.setPosition(place.offset);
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
        auto entry = entries.extract(entries.begin());
        contents.entries.emplace_back(std::move(entry.key()), std::move(entry.mapped()));
    }
    return contents;
}

}  // namespace zorv
