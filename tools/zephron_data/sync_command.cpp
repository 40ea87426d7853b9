/*
 * Runs one sync pass from start to end and turns its result into JSON on `out`, plain words on
 * `err` and an exit status. The engine reports through a signal, so a local event loop bridges the
 * wait. The boxes are closed before anything is printed.
 */
#include "sync_command.h"

#include <QEventLoop>
#include <optional>
#include <zephron_asset_catalogue.h>

#include "box_commands.h"
#include "features/sync/sync_engine.h"
#include "json_output.h"
#include "record_boxes.h"

namespace zephron::data {
namespace {

const char* troubleName(sync::CalendarTrouble trouble) {
    return trouble == sync::CalendarTrouble::Gone ? "gone" : "emptied";
}

void printReport(const sync::SyncReport& report, std::ostream& out) {
    out << "{\"uploaded\": " << report.counts.uploaded
        << ", \"downloaded\": " << report.counts.downloaded
        << ", \"deletedOnServer\": " << report.counts.deletedOnServer
        << ", \"deletedHere\": " << report.counts.deletedHere
        << ", \"conflicts\": " << report.counts.conflicts << ", \"requests\": " << report.requests
        << ", \"problems\": [";
    // No comma goes before the first entry, so an empty list prints as [] and two entries are
    // parted by one comma.
    bool first = true;
    for (const sync::CalendarProblem& problem : report.problems) {
        out << (first ? "" : ", ") << "{\"tag\": " << jsonString(problem.tagName)
            << ", \"calendar\": \"" << troubleName(problem.trouble) << "\"}";
        first = false;
    }
    out << "]}\n";
}

}  // namespace

int syncFolder(const SyncCommand& command, std::ostream& out, std::ostream& err) {
    if (!openRecordBoxes(command.dir, err)) return kFailureStatus;
    // Counts the pictures handed out. The engine's callback holds a reference to it, so it is
    // declared before the engine and outlives it.
    std::size_t aliens = 0;
    sync::SyncEngine engine(
        {{command.server, command.user, command.password}, {}, localNow, newRecordId, [&aliens] {
             const auto& prefixes = assets::kAlienPrefixes;
             // The remainder wraps the count: with 10 prefixes, the eleventh call gets the first
             // one again.
             return std::string(prefixes[aliens++ % prefixes.size()]);
         }});
    std::optional<sync::SyncReport> report;
    QEventLoop loop;
    QObject::connect(&engine, &sync::SyncEngine::finished,
                     [&report, &loop](const sync::SyncReport& done) {
                         report = done;
                         loop.quit();
                     });
    engine.syncNow();
    // The pass may finish inside syncNow(). The quit() would then have come before exec() and been
    // lost, and the loop would wait for ever.
    if (!report) loop.exec();
    closeRecordBoxes();
    // Printed before the error check, so a failed pass still shows its counts.
    printReport(*report, out);
    if (report->error) {
        err << "zephron-data: " << report->error->message << "\n";
        return kFailureStatus;
    }
    for (const sync::CalendarProblem& problem : report->problems) {
        err << "zephron-data: the calendar of the tag \"" << problem.tagName << "\" is "
            << (problem.trouble == sync::CalendarTrouble::Gone ? "gone from the server"
                                                               : "suddenly empty")
            << "; nothing of it was deleted here\n";
    }
    return 0;
}

}  // namespace zephron::data
