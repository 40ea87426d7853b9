#include "box_commands.h"

#include <zorv/zorv.h>

#include <exception>
#include <unordered_map>

#include "adapters/builtin_adapters.h"
#include "binary/frame_helper.h"
#include "box/box_base_impl.h"
#include "features/boxes/box_in_use.h"
#include "features/boxes/record_adapters.h"
#include "json_output.h"
#include "platform/file.h"

namespace zephron::data {
namespace {

std::string lowerCased(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

std::filesystem::path boxFile(const std::string& name, const std::filesystem::path& dir) {
    return dir / (name + ".zorv");
}

// The store's owner loop. The store is process-wide and its I/O worker may still report to the
// loop after a command has ended (a box that failed to open is closed behind the error), until
// the store itself goes at exit; so the loop lives as long as the process.
zorv::RunLoop& ownerLoop() {
    static zorv::RunLoop loop;
    return loop;
}

int failWith(std::ostream& err, const std::string& name, const std::filesystem::path& dir,
             const std::exception_ptr& error) {
    err << "zephron-data: ";
    if (isBoxInUse(error)) {
        err << "the box \"" << name << "\" in " << dir.string()
            << " is in use by another process (is Zephron running in this folder?)\n";
        return kFailureStatus;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        err << "cannot read the box \"" << name << "\": " << failure.what() << "\n";
    } catch (...) {
        err << "cannot read the box \"" << name << "\"\n";
    }
    return kFailureStatus;
}

bool requireBoxFile(const std::string& name, const std::filesystem::path& dir,
                    std::ostream& err) {
    if (std::filesystem::is_regular_file(boxFile(name, dir))) return true;
    err << "zephron-data: there is no box \"" << name << "\" in " << dir.string() << "\n";
    return false;
}

// Takes the box's lock for a moment, as the store would, so that a box held by a running
// Zephron is refused instead of read half-written. A missing lock file means nobody holds it and
// is not created.
void checkNotInUse(const std::string& name, const std::filesystem::path& dir) {
    const std::filesystem::path lock = dir / (name + ".lock");
    if (!std::filesystem::exists(lock)) return;
    zorv::platform::File file = zorv::platform::File::openRead(lock);
    file.tryLockExclusive();
}

}  // namespace

int dumpBox(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err) {
    const std::string name = lowerCased(rawName);
    if (!requireBoxFile(name, dir, err)) return kFailureStatus;
    // The loop before the store: statics go in the reverse order of their making, so the store
    // and its worker are gone before the loop is.
    zorv::RunLoop& loop = ownerLoop();
    zorv::ZorvImpl& store = zorv::Zorv();
    try {
        store.init(dir.string(), loop);
        registerRecordAdapters(store);
        zorv::Box<zorv::Value> box = zorv::waitFor(loop, store.openBox<zorv::Value>(name));
        // Keys are not part of the public box interface; the keystore has them in order.
        const auto& keystore = std::dynamic_pointer_cast<zorv::BoxBaseImpl>(box.base())->keystore();
        for (std::size_t i = 0; i < keystore.length(); ++i) {
            const zorv::Frame& frame = keystore.getAt(i);
            out << "{\"key\": " << jsonKey(frame.key) << ", \"value\": " << jsonValue(frame.value)
                << "}\n";
        }
        zorv::waitFor(loop, box.close());
    } catch (...) {
        return failWith(err, name, dir, std::current_exception());
    }
    return 0;
}

int printBoxStats(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err) {
    const std::string name = lowerCased(rawName);
    if (!requireBoxFile(name, dir, err)) return kFailureStatus;
    try {
        checkNotInUse(name, dir);
        const std::vector<std::uint8_t> bytes = zorv::platform::readWholeFile(boxFile(name, dir));
        zorv::TypeRegistryImpl registry;
        zorv::registerBuiltinAdapters(registry);
        registerRecordAdapters(registry);

        std::size_t frames = 0;
        std::unordered_map<zorv::Key, bool, zorv::KeyHash> liveByKey;
        const std::int64_t firstInvalid =
            zorv::FrameHelper::replay(bytes, registry, [&](zorv::Frame&& frame) {
                ++frames;
                liveByKey[frame.key] = !frame.deleted;
            });
        std::size_t liveKeys = 0;
        for (const auto& [key, live] : liveByKey) liveKeys += live ? 1 : 0;

        out << "{\"box\": " << jsonString(name) << ", \"fileSize\": " << bytes.size()
            << ", \"frames\": " << frames << ", \"liveKeys\": " << liveKeys
            << ", \"obsoleteFrames\": " << frames - liveKeys << ", \"firstInvalidFrame\": "
            << (firstInvalid < 0 ? std::string("\"none\"") : std::to_string(firstInvalid))
            << "}\n";
    } catch (...) {
        return failWith(err, name, dir, std::current_exception());
    }
    return 0;
}

}  // namespace zephron::data
