// Feeds arbitrary box files to the loader the program uses when it opens a box: the file is read
// and checked in pieces on the I/O worker and replayed on the owner thread, and a damaged tail is
// set aside and cut. The first byte picks the shape of the rest and the piece size:
//   bit 0 clear: the bytes are the box file as they are (exercises damage detection and repair);
//   bit 0 set:   the bytes are frame bodies, each preceded by a length byte, sealed here with a
//                correct length and checksum (exercises the key and value decoders behind it);
//   bits 1 … 7:  pieces of 16 + 8 × that many bytes, so that frames straddle pieces.
// Registered: the built-in adapters, and stand-ins for the program's records that read and write
// their field scheme (a field count, then index and value pairs) under the records' type ids.
// The decoder's own errors are expected. A finding is anything else: a crash, a leak, a hang,
// or a load that differs from replaying the whole file at once (entries, or where the damage
// starts), a repair whose box file and side file are not exactly the bytes before and after the
// damage, or a loaded frame that does not re-encode stably: encode(decode(encode(f))) == encode(f).
// (A frame holding a record list cannot be encoded here: that needs the list's box open.)

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "adapters/builtin_adapters.h"
#include "backend/io_worker.h"
#include "backend/vm/box_file.h"
#include "backend/vm/box_file_loader.h"
#include "backend/vm/read_write_sync.h"
#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"
#include "binary/frame_helper.h"
#include "box/change_notifier.h"
#include "box/keystore.h"
#include "platform/file.h"
#include "sealed_frames.h"
#include "zorv/console.h"
#include "zorv/format.h"
#include "zorv/zorv_error.h"

namespace {

using zorv::Frame;

// A record of the program's field scheme, as type id `TypeId` reads it.
template <int TypeId>
class FieldRecord final : public zorv::Object {
  public:
    std::vector<std::pair<std::uint8_t, zorv::Value>> fields;
};

template <int TypeId>
class FieldRecordAdapter final : public zorv::TypeAdapter<FieldRecord<TypeId>> {
  public:
    int typeId() const override { return TypeId; }
    std::shared_ptr<FieldRecord<TypeId>> read(zorv::BinaryReader& reader) override {
        auto record = std::make_shared<FieldRecord<TypeId>>();
        const int count = reader.readByte();
        for (int i = 0; i < count; ++i) {
            const std::uint8_t index = reader.readByte();
            record->fields.emplace_back(index, reader.read());
        }
        return record;
    }
    void write(zorv::BinaryWriter& writer, const FieldRecord<TypeId>& record) override {
        writer.writeByte(static_cast<int>(record.fields.size()));
        for (const auto& [index, value] : record.fields) {
            writer.writeByte(index);
            writer.write(value);
        }
    }
};

const zorv::TypeRegistryImpl& registry() {
    static const zorv::TypeRegistryImpl instance = [] {
        zorv::TypeRegistryImpl r;
        zorv::registerBuiltinAdapters(r);
        // The program's quotes, tags and tasks.
        r.registerAdapter<FieldRecord<0>>(std::make_shared<FieldRecordAdapter<0>>());
        r.registerAdapter<FieldRecord<2>>(std::make_shared<FieldRecordAdapter<2>>());
        r.registerAdapter<FieldRecord<3>>(std::make_shared<FieldRecordAdapter<3>>());
        return r;
    }();
    return instance;
}

// The owner thread and the worker of the loads, kept for the whole run.
struct Store {
    Store() : worker(loop) {
        // The recovery notice is expected at every damaged input.
        zorv::setConsoleSink([](std::string_view) {});
        std::filesystem::path shm = "/dev/shm";
        dir = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
              ("zorv-fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    ~Store() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    zorv::RunLoop loop;
    zorv::IoWorker worker;
    std::filesystem::path dir;
};

Store& store() {
    static Store instance;
    return instance;
}

std::vector<std::uint8_t> encode(const Frame& frame) {
    zorv::BinaryWriterImpl writer(registry());
    writer.writeFrame(frame);
    return writer.takeBytes();
}

// The encoding of every frame in `keystore`, in key order; none for a frame that cannot be
// encoded here.
std::vector<std::optional<std::vector<std::uint8_t>>> encodings(const zorv::Keystore& keystore) {
    std::vector<std::optional<std::vector<std::uint8_t>>> out;
    for (const Frame& frame : keystore.frames()) {
        try {
            out.emplace_back(encode(frame));
        } catch (const zorv::ZorvError&) {
            out.emplace_back();
        }
    }
    return out;
}

void checkStableReencoding(const std::vector<std::uint8_t>& first) {
    zorv::BinaryReaderImpl reader(first, registry());
    const std::optional<Frame> again = reader.readFrame(0);
    if (!again || !reader.atEnd() || encode(*again) != first) std::abort();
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

// Replays the whole file at once; none when a decoding error ends it.
std::optional<std::int64_t> replayWhole(const std::vector<std::uint8_t>& file,
                                        zorv::Keystore& keystore) {
    try {
        return zorv::FrameHelper::framesFromBytes(file, keystore, registry());
    } catch (...) {
        if (!isDecodingError(std::current_exception())) throw;
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Store& s = store();
    const std::vector<std::uint8_t> content =
        (data[0] & 1) ? zorv::fuzz::sealFrames(data + 1, size - 1)
                      : std::vector<std::uint8_t>(data + 1, data + size);
    const std::size_t pieceSize = 16 + static_cast<std::size_t>(data[0] >> 1) * 8;

    for (const auto& entry : std::filesystem::directory_iterator(s.dir)) {
        std::filesystem::remove(entry.path());
    }
    const auto boxPath = s.dir / "fuzz.zorv";
    {
        zorv::platform::File file = zorv::platform::File::openWrite(boxPath);
        if (!content.empty()) file.writeAll(content.data(), content.size());
    }

    // Opening as the program does: lock, open, first piece on the worker; the rest by the loader.
    auto boxFile = std::make_shared<zorv::BoxFile>(boxPath, s.dir / "fuzz.lock", pieceSize);
    zorv::ReadWriteSync sync(s.worker, boxFile);
    using Piece = zorv::BoxFileLoader::Piece;
    auto first =
        zorv::waitFor(s.loop, sync.syncReadWrite<std::shared_ptr<Piece>>([](zorv::BoxFile& file) {
            file.lock();
            file.open();
            return std::make_shared<Piece>(zorv::BoxFileLoader::readFirstPiece(file));
        }));
    zorv::ChangeNotifier notifier(s.loop);
    zorv::Keystore loaded({}, notifier);
    auto loading = zorv::BoxFileLoader::load(sync, registry(), loaded, std::move(*first));
    s.loop.runUntil([&] { return loading.isReady(); });
    zorv::waitFor(s.loop, sync.syncReadWrite<void>([](zorv::BoxFile& file) { file.close(); }));
    if (loading.hasError() && !isDecodingError(loading.error())) std::abort();

    zorv::Keystore whole({}, notifier);
    const std::optional<std::int64_t> invalidAt = replayWhole(content, whole);
    // Both fail on the same frame, or neither does.
    if (loading.hasError() != !invalidAt) std::abort();
    const std::vector<std::uint8_t> left = zorv::platform::readWholeFile(boxPath);
    if (loading.hasError()) {
        if (left != content) std::abort();  // a failed opening cuts nothing
        return 0;
    }

    const auto kept = encodings(loaded);
    if (kept != encodings(whole)) std::abort();
    const zorv::BoxFileLoader::Outcome& setAside = loading.get();
    if (setAside.has_value() != (*invalidAt >= 0)) std::abort();
    const auto end = static_cast<std::size_t>(setAside ? *invalidAt : content.size());
    if (left != std::vector<std::uint8_t>(content.begin(), content.begin() + end)) std::abort();
    if (setAside) {
        const auto cut = zorv::platform::readWholeFile(setAside->sideFile);
        if (setAside->bytes != content.size() - end ||
            cut != std::vector<std::uint8_t>(content.begin() + end, content.end())) {
            std::abort();
        }
    }
    for (const auto& encoded : kept) {
        if (encoded) checkStableReencoding(*encoded);
    }
    return 0;
}
