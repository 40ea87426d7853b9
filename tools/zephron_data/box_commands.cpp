#include "box_commands.h"

#include <zorv/format.h>
#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <exception>
#include <unordered_map>

#include "adapters/builtin_adapters.h"
#include "binary/frame_helper.h"
#include "box/change_notifier.h"
#include "box/keystore.h"
#include "features/boxes/record_adapters.h"
#include "json_output.h"
#include "platform/file.h"
#include "util/lower_case.h"

namespace zephron::data {
namespace {

using zorv::platform::utf8Text;

std::filesystem::path boxFile(const std::string& name, const std::filesystem::path& dir) {
    return dir / zorv::platform::pathFromUtf8(name + zorv::format::kBoxFileExtension);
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
    try {
        std::rethrow_exception(error);
    } catch (const zorv::ZorvError& failure) {
        if (failure.kind() == zorv::ZorvErrorKind::BoxInUse) {
            err << "the box \"" << name << "\" in " << utf8Text(dir)
                << " is in use by another process (is Zephron running in this folder?)\n";
        } else {
            err << "cannot read the box \"" << name << "\": " << failure.what() << "\n";
        }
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
    err << "zephron-data: there is no box \"" << name << "\" in " << utf8Text(dir) << "\n";
    return false;
}

// The adapters the program registers, for reading without a store.
const zorv::TypeRegistryImpl& readingRegistry() {
    static const zorv::TypeRegistryImpl registry = [] {
        zorv::TypeRegistryImpl made;
        zorv::registerBuiltinAdapters(made);
        registerRecordAdapters(made);
        return made;
    }();
    return registry;
}

// Runs `command(name)` for the box `rawName`, lower-cased, when its file is in `dir`; a failure
// becomes the tool's message and status.
template <class Command>
int onBoxFile(const std::string& rawName, const std::filesystem::path& dir, std::ostream& err,
              Command command) {
    const std::string name = zorv::lowerCased(rawName);
    if (!requireBoxFile(name, dir, err)) return kFailureStatus;
    try {
        command(name);
    } catch (...) {
        return failWith(err, name, dir, std::current_exception());
    }
    return 0;
}

void tellDamage(std::ostream& err, const std::string& name, std::int64_t firstInvalid,
                std::size_t fileSize) {
    if (firstInvalid < 0) return;
    err << "zephron-data: the box file of \"" << name << "\" is damaged from byte " << firstInvalid
        << " on (" << fileSize - static_cast<std::size_t>(firstInvalid)
        << " bytes); only the frames before it are read\n";
}

}  // namespace

int dumpBox(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err) {
    return onBoxFile(rawName, dir, err, [&](const std::string& name) {
        const std::vector<std::uint8_t> bytes = zorv::platform::readWholeFile(boxFile(name, dir));
        // The box's own replay, into a keystore of no box: the last frame of each key decides.
        zorv::ChangeNotifier silent(ownerLoop());
        zorv::Keystore keystore({}, silent);
        const std::int64_t firstInvalid =
            zorv::FrameHelper::framesFromBytes(bytes, keystore, readingRegistry());
        for (std::size_t i = 0; i < keystore.length(); ++i) {
            const zorv::Frame& frame = keystore.getAt(i);
            out << "{\"key\": " << jsonKey(frame.key) << ", \"value\": " << jsonValue(frame.value)
                << "}\n";
        }
        tellDamage(err, name, firstInvalid, bytes.size());
    });
}

int printBoxStats(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err) {
    return onBoxFile(rawName, dir, err, [&](const std::string& name) {
        const std::vector<std::uint8_t> bytes = zorv::platform::readWholeFile(boxFile(name, dir));
        std::size_t frames = 0;
        std::unordered_map<zorv::Key, bool, zorv::KeyHash> liveByKey;
        const std::int64_t firstInvalid =
            zorv::FrameHelper::replay(bytes, readingRegistry(), [&](zorv::Frame&& frame) {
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
        tellDamage(err, name, firstInvalid, bytes.size());
    });
}

int repairBox(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err) {
    return onBoxFile(rawName, dir, err, [&](const std::string& name) {
        // The loop before the store: statics go in the reverse order of their making, so the
        // store and its worker are gone before the loop is.
        zorv::RunLoop& loop = ownerLoop();
        zorv::ZorvImpl& store = zorv::Zorv();
        store.init(dir, loop);
        registerRecordAdapters(store);
        zorv::Box<zorv::Value> box = zorv::waitFor(loop, store.openBox<zorv::Value>(name));
        zorv::waitFor(loop, box.close());
        const std::vector<zorv::RepairReport> reports = store.takeRepairReports();
        out << "{\"box\": " << jsonString(name) << ", \"repaired\": ";
        if (reports.empty()) {
            out << "false}\n";
        } else {
            out << "true, \"bytesSetAside\": " << reports.front().bytesSetAside
                << ", \"sideFile\": " << jsonString(utf8Text(reports.front().sideFile)) << "}\n";
        }
    });
}

}  // namespace zephron::data
