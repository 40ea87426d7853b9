/*
 * Lets a replacement of several boxes survive being interrupted. commitJournal records the staging
 * folder, the boxes to put and those to remove, and its rename is the commit; carryOutJournal then
 * does the work in steps that can be repeated from the start. finishInterruptedReplacement picks
 * up a journal that still stands: it reads it, locks the boxes it names and carries it out.
 * carryOutJournal takes no locks itself, so its caller must hold them.
 */
#include "backup/replacement_journal.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "backend/vm/backend_manager.h"
#include "backup/folder_lock.h"
#include "backup/snapshot_writer.h"
#include "platform/file.h"
#include "zorv/box_name.h"
#include "zorv/format.h"
#include "zorv/snapshots.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

constexpr const char* kJournalName = "replacing.journal";
// The journal while it is written, before the commit: a ".tmp-" name, which counts for nothing.
constexpr const char* kJournalInProgressName = ".tmp-replacing.journal";
constexpr std::string_view kFirstLine = "zorv replacement journal 1";
// Required when a journal is read back, because the folder named there is deleted with all its
// contents at the end.
constexpr std::string_view kStagingPrefix = ".tmp-replace-";

std::filesystem::path journalPath(const std::filesystem::path& dataDir) {
    return dataDir / kSnapshotsFolderName / kJournalName;
}

// A name on a line of its own: "%", CR and LF written as "%25", "%0D" and "%0A", every other byte
// as it is.
std::string escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // "%" is escaped as well, so that a name that really contains the text "%0A" does not come
        // back with a line feed in it.
        if (c == '%' || c == '\n' || c == '\r') {
            constexpr const char* kHex = "0123456789ABCDEF";
            out += '%';
            // The high and low four bits pick one digit each: a line feed, 0x0A, gives '0' and
            // 'A'.
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

[[noreturn]] void unreadable(const std::filesystem::path& file, const std::string& why) {
    throw ZorvError("The journal " + platform::utf8Text(file) +
                        " of an interrupted restore or import cannot be read (" + why +
                        "), so it cannot be finished; the boxes are left as they are.",
                    ZorvErrorKind::DamagedFile);
}

std::string unescaped(std::string_view text, const std::filesystem::path& file) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" at the very end yields an empty or short view, not an out-of-range error, and is
        // then refused like any unknown escape.
        const std::string_view hex = text.substr(i + 1, 2);
        if (hex == "25") {
            out += '%';
        } else if (hex == "0A") {
            out += '\n';
        } else if (hex == "0D") {
            out += '\r';
        } else {
            unreadable(file, "an escape other than %25, %0A or %0D");
        }
        // Together with the loop's own increment this steps over all three characters of the
        // escape.
        i += 2;
    }
    return out;
}

// Accepts only what commitJournal can write and throws on anything else before a box is touched,
// since acting on a misread line could replace or remove the wrong box.
ReplacementJournal readJournal(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::readWholeFile(file);
    } catch (const platform::NotRegularFileError& refused) {
        unreadable(file, "it is " + refused.kind());
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ReplacementJournal journal;
    bool ended = false;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // Each line must end in a line feed; otherwise "put abc" cut to "put ab" would pass for a
        // different box.
        if (end == std::string_view::npos) unreadable(file, "its last line is cut short");
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (ended) unreadable(file, "a line after \"end\"");
        if (lineNumber == 1) {
            if (line != kFirstLine) unreadable(file, "it does not begin with its format's line");
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string name = space == std::string_view::npos
                                     ? std::string()
                                     : unescaped(line.substr(space + 1), file);
        // "end" counts only without a space after it; "end " falls through to the refusal below.
        if (word == "end" && space == std::string_view::npos) {
            ended = true;
        } else if (word == "staging" && journal.staging.empty() &&
                   name.starts_with(kStagingPrefix) && boxNameProblem(name).empty()) {
            journal.staging = name;
        } else if ((word == "put" || word == "remove") && isStoredBoxName(name)) {
            (word == "put" ? journal.puts : journal.removals).push_back(name);
        } else {
            unreadable(file, "line " + std::to_string(lineNumber) + " is none of its lines");
        }
    }
    // An empty file is refused here too, as the loop never ran. A missing "end" shows that lines
    // may have been lost even when the last one present is complete.
    if (!ended || journal.staging.empty()) unreadable(file, "it is not whole");
    return journal;
}

}  // namespace

// The staged box files must be complete before this is called: once the rename is done, the next
// opening may carry the journal out.
void commitJournal(const std::filesystem::path& dataDir, const ReplacementJournal& journal) {
    std::string text = std::string(kFirstLine) + "\nstaging " + escaped(journal.staging) + "\n";
    for (const std::string& name : journal.puts) text += "put " + escaped(name) + "\n";
    for (const std::string& name : journal.removals) text += "remove " + escaped(name) + "\n";
    text += "end\n";
    const std::filesystem::path written = dataDir / kSnapshotsFolderName / kJournalInProgressName;
    platform::File file = platform::File::openWrite(written);
    file.writeAll(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // Synced before the rename, so that the journal's final name never stands for contents that
    // have not reached the device.
    file.sync();
    file.close();
    // Syncs "backups", where the staging folder's own name lives too.
    platform::renameDurablyWithoutReplacing(written, journalPath(dataDir));
}

bool journalMayStand(const std::filesystem::path& dataDir) {
    std::error_code unknown;
    const std::filesystem::file_status status =
        std::filesystem::status(journalPath(dataDir), unknown);
    // A lookup that fails for another reason, such as denied access, answers true, because the
    // journal cannot be ruled out. The type is tested as well since a file that is simply absent
    // may also set the error code.
    return std::filesystem::exists(status) ||
           (unknown && status.type() != std::filesystem::file_type::not_found);
}

void carryOutJournal(const std::filesystem::path& dataDir, const ReplacementJournal& journal) {
    const std::filesystem::path backups = dataDir / kSnapshotsFolderName;
    const std::filesystem::path staging = backups / platform::pathFromUtf8(journal.staging);
    const auto fileOf = [&dataDir](const std::string& name, const char* extension) {
        return BackendManager::fileIn(dataDir, name, extension);
    };
    for (const std::string& name : journal.puts) {
        // Gone from the staging folder once it has been put in place.
        const std::filesystem::path staged =
            BackendManager::fileIn(staging, name, format::kBoxFileExtension);
        // A missing staged file means an earlier run already moved it, so the box file in place is
        // the new one and stays.
        if (std::filesystem::exists(staged)) {
            platform::replaceDurably(staged, fileOf(name, format::kBoxFileExtension));
        }
        // A leftover compaction file holds the state of the replaced box and must not stand in for
        // the new file later. Removing a file that is absent is no error, which keeps a second run
        // harmless.
        std::filesystem::remove(fileOf(name, format::kCompactionFileExtension));
    }
    for (const std::string& name : journal.removals) {
        std::filesystem::remove(fileOf(name, format::kBoxFileExtension));
        std::filesystem::remove(fileOf(name, format::kCompactionFileExtension));
    }
    // Makes the removals durable while the journal still stands. If the journal went first, a
    // power cut could bring back a removed box with nothing left to finish the job.
    platform::syncFolder(dataDir);
    std::filesystem::remove(journalPath(dataDir));
    platform::syncFolder(backups);
    // Goes last, when no journal refers to it; a kill just before this leaves only an unused
    // folder.
    std::filesystem::remove_all(staging);
}

void finishInterruptedReplacement(const std::filesystem::path& dataDir) {
    reportingFileFailures(
        "Could not finish the restore or import interrupted in " + platform::utf8Text(dataDir),
        [&] {
            const std::filesystem::path file = journalPath(dataDir);
            if (!std::filesystem::exists(file)) return;
            // Read before any lock is taken, because the journal tells which boxes to lock. If one
            // of them is in use, FolderLock throws and the journal stays for a later attempt.
            const ReplacementJournal journal = readJournal(file);
            std::set<std::string> boxes(journal.puts.begin(), journal.puts.end());
            boxes.insert(journal.removals.begin(), journal.removals.end());
            const FolderLock lock(dataDir, boxes);
            // Another opening may have finished it meanwhile.
            if (std::filesystem::exists(file)) carryOutJournal(dataDir, journal);
        });
}

}  // namespace zorv
