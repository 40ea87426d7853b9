/*
 * Carries out the commands that act on a whole data folder and prints their results as JSON. Each
 * command runs as a lambda inside one wrapper, which turns a failure into a message on the error
 * stream and a failure status. The storage work comes first and the output is written from what it
 * returns, so a failure in that work leaves the output stream empty. Restore and import also
 * report the snapshot taken beforehand, which is the way back to the earlier state.
 */
#include "backup_commands.h"

#include <zorv/box_file_writer.h>
#include <zorv/box_name.h>
#include <zorv/regular_file.h>
#include <zorv/snapshots.h>
#include <zorv/zorv_error.h>

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <exception>
#include <sstream>

#include "box_commands.h"
#include "export_document.h"
#include "json_output.h"

namespace zephron::data {
namespace {

// The largest document import reads: many times the export of the largest data a person keeps,
// and still a size whose reading and parsing fits in memory.
constexpr std::uint64_t kLargestDocument = std::uint64_t{256} << 20;

// {box: entries, …}
std::string boxCounts(const zorv::Snapshot& snapshot) {
    std::string out = "{";
    for (const zorv::SnapshotBox& box : snapshot.boxes) {
        // A length above 1 means an entry already follows the opening brace, so a comma is due. A
        // snapshot without boxes gives {}.
        if (out.size() > 1) out += ", ";
        out += jsonString(box.name) + ": " + std::to_string(box.entries);
    }
    return out + "}";
}

std::string isoTime(const zorv::SnapshotTime& time) {
    char text[32];
    // Zero padding keeps the fields at a fixed width, so a month of 3 prints as 03. The usual text
    // takes 19 characters and a terminator; snprintf would cut anything longer to fit the buffer.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02u", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

// Runs `command`; a failure becomes the tool's message and status.
template <class Command>
int reporting(std::ostream& err, const char* doing, Command command) {
    try {
        command();
        // This handler comes first so that message() supplies the text even if the error could
        // also be caught as a std::exception. Both handlers fall through to the failure status,
        // and 0 is returned only when the command ran to its end.
        return 0;
    } catch (const zorv::ZorvError& failure) {
        err << "zephron-data: cannot " << doing << ": " << failure.message() << "\n";
    } catch (const std::exception& failure) {
        err << "zephron-data: cannot " << doing << ": " << failure.what() << "\n";
    }
    return kFailureStatus;
}

}  // namespace

int backupFolder(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    return reporting(err, "write a snapshot", [&] {
        const zorv::Snapshot snapshot = zorv::writeSnapshot(dir, std::chrono::system_clock::now());
        out << "{\"snapshot\": " << jsonString(snapshot.name)
            << ", \"boxes\": " << boxCounts(snapshot);
        std::string damaged;
        for (const zorv::SnapshotBox& box : snapshot.boxes) {
            // Asks whether an offset is present, not whether it is above zero, so damage from byte
            // 0 on is reported too.
            if (!box.damagedFrom) continue;
            // Collected separately because the box counts are already on the output line. Damage
            // to a box is reported but does not fail the command, so the status is still 0.
            damaged += (damaged.empty() ? "" : ", ") + jsonString(box.name) + ": " +
                       std::to_string(*box.damagedFrom);
            err << "zephron-data: the box \"" << box.name << "\" is damaged from byte "
                << *box.damagedFrom
                << " on: the snapshot holds its frames before that; zephron-data repair "
                << box.name << " keeps the rest in a side file\n";
        }
        // The key appears only if some box is damaged, so a reader of the JSON must treat it as
        // optional.
        if (!damaged.empty()) out << ", \"damaged\": {" << damaged << "}";
        out << "}\n";
    });
}

int listBackups(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    return reporting(err, "list the snapshots", [&] {
        // The list is complete before the first line is printed. Each snapshot is then a JSON
        // object on its own line, not an element of an array.
        for (const zorv::Snapshot& snapshot : zorv::listSnapshots(dir)) {
            out << "{\"snapshot\": " << jsonString(snapshot.name)
                << ", \"time\": " << jsonString(isoTime(snapshot.time))
                << ", \"boxes\": " << boxCounts(snapshot)
                << ", \"damaged\": " << (snapshot.isDamaged() ? "true" : "false");
            if (snapshot.isDamaged()) out << ", \"reason\": " << jsonString(snapshot.damage);
            out << "}\n";
        }
    });
}

int restoreBackup(const std::string& name, const std::filesystem::path& dir, std::ostream& out,
                  std::ostream& err) {
    return reporting(err, "restore the snapshot", [&] {
        // The returned snapshot is the one taken of the folder before the change, not the one
        // being restored, so both names can be printed.
        const zorv::Snapshot before =
            zorv::restoreSnapshot(dir, name, std::chrono::system_clock::now());
        out << "{\"restored\": " << jsonString(name)
            << ", \"snapshotBefore\": " << jsonString(before.name) << "}\n";
    });
}

int exportFolder(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    return reporting(err, "export", [&] {
        // Whole or nothing on standard output: a box that fails to read half-way prints nothing.
        std::ostringstream document;
        writeExportDocument(dir, document);
        out << document.str();
    });
}

int importFolder(const std::filesystem::path& file, const std::filesystem::path& dir,
                 std::ostream& out, std::ostream& err) {
    return reporting(err, "import", [&] {
        // The limit is 256 * 2^20 = 268435456 bytes. It bounds the memory used here, where the
        // bytes and their QByteArray copy exist together.
        const std::vector<std::uint8_t> document = zorv::readRegularFile(file, kLargestDocument);
        // The whole document is parsed before the folder is touched, so one that does not read
        // fails while there is nothing to undo.
        const std::vector<ExportedBox> boxes =
            readExportDocument(QByteArray(reinterpret_cast<const char*>(document.data()),
                                          static_cast<qsizetype>(document.size())));
        // The callback must write into the folder it is handed, not into `dir`. An exception
        // leaving it is what stops the import before the boxes are replaced.
        const zorv::Snapshot before = zorv::replaceBoxes(
            dir, std::chrono::system_clock::now(), [&boxes](const std::filesystem::path& folder) {
                for (const ExportedBox& box : boxes) {
                    // A refused entry is known here only by its index, so the error is rebuilt
                    // with the box name to tell the user which value in the document to look at.
                    try {
                        zorv::writeBoxFile(zorv::boxFilePath(folder, box.name), box.entries,
                                           exportRegistry());
                    } catch (const zorv::UnwritableEntry& refused) {
                        // Written, it would not read back.
                        throw DocumentError(entryPlace(box.name, refused.index()) + ": " +
                                            refused.what());
                    }
                }
            });
        // Built from the parsed document once the replacement has succeeded. The closing brace is
        // added in the output statement below.
        std::string counts = "{";
        for (const ExportedBox& box : boxes) {
            if (counts.size() > 1) counts += ", ";
            counts += jsonString(box.name) + ": " + std::to_string(box.entries.size());
        }
        out << "{\"imported\": " << counts << "}, \"snapshotBefore\": " << jsonString(before.name)
            << "}\n";
    });
}

}  // namespace zephron::data
