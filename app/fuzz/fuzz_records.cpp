// Feeds arbitrary box files for "quotes" and "tags" to the store as the program opens them: the
// records' adapters registered (features/boxes/record_adapters.h), both boxes opened as typed
// boxes, then every read the screens make, a save, an add and a compaction, and a second opening.
// The first byte picks the shape of the rest, and the next two (a little-endian number) where the
// rest is split between the two files:
//   bit 0 clear: the bytes are the two box files as they are;
//   bit 0 set:   the bytes are frame bodies, each preceded by a length byte, sealed here with a
//                correct length and checksum, so that the decoders behind the checksum are reached;
//   bit 1:       the first part is the file of "tags" (clear: of "quotes").
// A decoding error that fails the opening is expected. A finding is anything else: a crash, a
// leak, a hang, an exception of another kind, typed reads that disagree with each other (length,
// getAt, values, get) or hand out a value of another type, a record that does not re-encode
// stably, a write that loses an entry, or a second opening that differs from the first.

#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"
#include "features/boxes/record_adapters.h"
#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "platform/file.h"
#include "sealed_frames.h"
#include "zorv/console.h"
#include "zorv/format.h"

namespace {

using zephron::QuotesModel;
using zephron::TagModel;
using zephron::TaskModel;

void require(bool holds) {
    if (!holds) std::abort();
}

struct Folder {
    Folder() {
        // Repairs and failed compactions are told on the console at many inputs.
        zorv::setConsoleSink([](std::string_view) {});
        const std::filesystem::path shm = "/dev/shm";
        path = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
               ("zephron-fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

Folder& folder() {
    static Folder instance;
    return instance;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    zorv::platform::File file = zorv::platform::File::openWrite(path);
    if (!bytes.empty()) file.writeAll(bytes.data(), bytes.size());
}

bool isDecodingError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const zorv::ZorvError&) {
    } catch (const zorv::RangeError&) {
    } catch (const zorv::FormatError&) {
    } catch (const zorv::TypeError&) {
    } catch (...) {
        return false;
    }
    return true;
}

// A record encoded, decoded and encoded again gives the same bytes: what a save writes reads back.
void checkStableReencoding(const zorv::TypeRegistry& registry, const zorv::Value& record) {
    zorv::BinaryWriterImpl writer(registry);
    writer.write(record);
    const auto first = writer.takeBytes();
    zorv::BinaryReaderImpl reader(first, registry);
    const zorv::Value again = reader.read();
    require(reader.atEnd());
    zorv::BinaryWriterImpl rewriter(registry);
    rewriter.write(again);
    require(rewriter.takeBytes() == first);
}

// Every read a screen makes of a typed box, checked against each other; the names read.
template <class Record, class Read>
std::vector<std::string> readAll(const zorv::Box<Record>& box, const zorv::TypeRegistry& registry,
                                 Read read) {
    std::vector<std::string> seen;
    for (const std::shared_ptr<Record>& record : box.values()) {
        require(record != nullptr);
        seen.push_back(read(*record));
        checkStableReencoding(registry, zorv::Value(record));
    }
    require(seen.size() == box.length());
    require(box.isEmpty() == seen.empty());
    for (std::size_t i = 0; i < box.length(); ++i) {
        const std::shared_ptr<Record> record = box.getAt(i);
        require(record && read(*record) == seen[i]);
        require(record->key() && box.get(*record->key()) == record);
        require(box.containsKey(*record->key()));
    }
    return seen;
}

std::string readTag(const TagModel& tag) {
    std::string seen = tag.tagName + tag.glowImage + tag.borderImage + tag.createdAt +
                       std::to_string(tag.pendingCount);
    for (const auto& task : tag.tasks) {
        require(task != nullptr);
        seen += task->title + task->deadlineText() + task->descriptionText() + task->createdAt +
                (task->isDone ? "1" : "0") + (task->hasDescription() ? "d" : "");
    }
    return seen;
}

std::string readQuote(const QuotesModel& quote) {
    return quote.quoteText + quote.image + quote.editedAt;
}

struct Contents {
    std::vector<std::string> quotes;
    std::vector<std::string> tags;
    std::size_t foreign = 0;
    friend bool operator==(const Contents&, const Contents&) = default;
};

// Opens both boxes as the program does and reads them; none when the opening fails on a decoding
// error.
std::optional<Contents> openAndRead(zorv::ZorvImpl& store, zorv::RunLoop& loop,
                                    zorv::Box<QuotesModel>* quotesOut,
                                    zorv::Box<TagModel>* tagsOut) {
    auto quotes = store.openBox<QuotesModel>("quotes");
    loop.runUntil([&] { return quotes.isReady(); });
    if (quotes.hasError()) {
        require(isDecodingError(quotes.error()));
        return std::nullopt;
    }
    auto tags = store.openBox<TagModel>("tags");
    loop.runUntil([&] { return tags.isReady(); });
    if (tags.hasError()) {
        require(isDecodingError(tags.error()));
        zorv::Box<QuotesModel> opened = quotes.get();
        zorv::waitFor(loop, opened.close());
        return std::nullopt;
    }
    *quotesOut = quotes.get();
    *tagsOut = tags.get();
    Contents contents{readAll(*quotesOut, store, readQuote), readAll(*tagsOut, store, readTag),
                      store.takeForeignEntries().size()};
    require(contents.foreign ==
            quotesOut->base()->foreignCount() + tagsOut->base()->foreignCount());
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 3;
    if (size < kHeader) return 0;
    const std::filesystem::path& dir = folder().path;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::filesystem::remove_all(entry.path());
    }
    const std::size_t split =
        kHeader + std::min<std::size_t>(data[1] | (data[2] << 8), size - kHeader);
    const auto part = [&](std::size_t from, std::size_t to) {
        return (data[0] & 1) ? zorv::fuzz::sealFrames(data + from, to - from)
                             : std::vector<std::uint8_t>(data + from, data + to);
    };
    const bool tagsFirst = data[0] & 2;
    writeFile(dir / (tagsFirst ? "tags.zorv" : "quotes.zorv"), part(kHeader, split));
    writeFile(dir / (tagsFirst ? "quotes.zorv" : "tags.zorv"), part(split, size));

    zorv::RunLoop loop;
    auto store = std::make_unique<zorv::ZorvImpl>();
    store->init(dir, loop);
    zephron::registerRecordAdapters(*store);

    zorv::Box<QuotesModel> quotes(nullptr);
    zorv::Box<TagModel> tags(nullptr);
    const std::optional<Contents> first = openAndRead(*store, loop, &quotes, &tags);
    if (first) {
        // The program's writes: a changed tag saved, a tag and a quote added, a compaction.
        if (tags.isNotEmpty()) {
            auto tag = tags.getAt(0);
            tag->tagName += "!";
            tag->tasks.push_back(std::make_shared<TaskModel>("t", "none", "none", "c", false));
            // Box files keep integers as binary64: a count past 2^53 read from a file would
            // come back rounded, which is the format's, not a fault.
            constexpr std::int64_t kExactInBinary64 = std::int64_t{1} << 53;
            if (tag->pendingCount > -kExactInBinary64 && tag->pendingCount < kExactInBinary64) {
                ++tag->pendingCount;
            }
            zorv::waitFor(loop, tag->save());
        }
        try {
            zorv::waitFor(
                loop, tags.add(std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{},
                                                          "g", "b", "c", "added", 0)));
            zorv::waitFor(loop, quotes.add(std::make_shared<QuotesModel>("added", "i", "e")));
        } catch (const zorv::ZorvError& refused) {
            // The last integer key is taken.
            require(refused.kind() == zorv::ZorvErrorKind::KeySpaceExhausted);
        }
        zorv::waitFor(loop, tags.compact());
        zorv::waitFor(loop, quotes.compact());
        const Contents written{readAll(quotes, *store, readQuote), readAll(tags, *store, readTag),
                               first->foreign};
        zorv::waitFor(loop, tags.close());
        zorv::waitFor(loop, quotes.close());

        // What the next start reads is what the boxes held.
        const std::optional<Contents> again = openAndRead(*store, loop, &quotes, &tags);
        require(again && *again == written);
        zorv::waitFor(loop, tags.close());
        zorv::waitFor(loop, quotes.close());
    }
    store.reset();
    loop.runUntilIdle();
    return 0;
}
