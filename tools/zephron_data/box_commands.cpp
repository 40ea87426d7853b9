#include "box_commands.h"

#include <zorv/box_file_reader.h>
#include <zorv/box_name.h>
#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <exception>
#include <unordered_map>

#include "features/boxes/record_adapters.h"
#include "json_output.h"

namespace zephron::data {
namespace {

// The path as UTF-8 text, for messages and JSON, whatever the platform's own encoding of paths.
std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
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

// Whether the box file of `name` is there to be read, as a regular file (or a link to one);
// says why not on `err` otherwise. Throws std::filesystem::filesystem_error when the folder
// cannot be looked into.
bool requireBoxFile(const std::string& name, const std::filesystem::path& dir, std::ostream& err) {
    const std::filesystem::path path = zorv::boxFilePath(dir, name);
    const std::filesystem::file_status status = std::filesystem::status(path);
    if (std::filesystem::is_regular_file(status)) return true;
    if (std::filesystem::exists(status)) {
        err << "zephron-data: " << utf8Text(path)
            << " is not a regular file, so it cannot hold the box \"" << name << "\"\n";
    } else {
        err << "zephron-data: there is no box \"" << name << "\" in " << utf8Text(dir) << "\n";
    }
    return false;
}

zorv::BoxFileReader readerOf(const std::string& name, const std::filesystem::path& dir) {
    return zorv::BoxFileReader(zorv::boxFilePath(dir, name), recordReadingRegistry());
}

// Runs `command(name)` for the box `rawName`, lower-cased, when its file is in `dir`; a failure
// becomes the tool's message and status.
template <class Command>
int onBoxFile(const std::string& rawName, const std::filesystem::path& dir, std::ostream& err,
              Command command) {
    const std::string name = zorv::lowerCased(rawName);
    if (const std::string problem = zorv::boxNameProblem(name); !problem.empty()) {
        err << "zephron-data: \"" << rawName << "\" is not a box name: " << problem << "\n";
        return kFailureStatus;
    }
    try {
        if (!requireBoxFile(name, dir, err)) return kFailureStatus;
        command(name);
    } catch (...) {
        return failWith(err, name, dir, std::current_exception());
    }
    return 0;
}

void tellDamage(std::ostream& err, const std::string& name, const zorv::BoxFileExtent& extent) {
    if (extent.isIntact()) return;
    err << "zephron-data: the box file of \"" << name << "\" is damaged from byte "
        << extent.validEnd << " on (" << extent.fileSize - extent.validEnd
        << " bytes); only the frames before it are read\n";
}

}  // namespace

int dumpBox(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err) {
    return onBoxFile(rawName, dir, err, [&](const std::string& name) {
        const zorv::BoxFileExtent extent =
            readerOf(name, dir).scanEntries([&out](zorv::BoxFileFrame&& entry) {
                out << "{\"key\": " << jsonKey(entry.key)
                    << ", \"value\": " << jsonValue(entry.value) << "}\n";
            });
        tellDamage(err, name, extent);
    });
}

int printBoxStats(const std::string& rawName, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err) {
    return onBoxFile(rawName, dir, err, [&](const std::string& name) {
        std::size_t frames = 0;
        std::unordered_map<zorv::Key, bool, zorv::KeyHash> liveByKey;
        const zorv::BoxFileExtent extent =
            readerOf(name, dir).scan([&](zorv::BoxFileFrame&& frame) {
                ++frames;
                liveByKey[frame.key] = !frame.deletion;
            });
        std::size_t liveKeys = 0;
        for (const auto& [key, live] : liveByKey) liveKeys += live ? 1 : 0;

        out << "{\"box\": " << jsonString(name) << ", \"fileSize\": " << extent.fileSize
            << ", \"frames\": " << frames << ", \"liveKeys\": " << liveKeys
            << ", \"obsoleteFrames\": " << frames - liveKeys << ", \"firstInvalidFrame\": "
            << (extent.isIntact() ? std::string("\"none\"") : std::to_string(extent.validEnd))
            << "}\n";
        tellDamage(err, name, extent);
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
