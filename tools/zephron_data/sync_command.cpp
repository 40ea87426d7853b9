#include "sync_command.h"

#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <QEventLoop>
#include <optional>
#include <zephron_asset_catalogue.h>

#include "box_commands.h"
#include "features/boxes/record_adapters.h"
#include "features/sync/sync_engine.h"
#include "features/tags/data/models/tags_model.h"
#include "json_output.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"

namespace zephron::data {
namespace {

// The store's owner thread is this one, through Qt's event loop, where the sync engine reports.
QtExecutor& ownerLoop() {
    static QtExecutor executor;
    return executor;
}

// Opens the boxes a pass reads; says why not on `err`.
bool openBoxes(const std::filesystem::path& dir, std::ostream& err) {
    try {
        zorv::Zorv().init(dir, ownerLoop());
        registerRecordAdapters(zorv::Zorv());
        waitOnEventLoop(zorv::Zorv().openBox<TagModel>(std::string(kTagsBox)));
        waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>(std::string(kDeletionsBox)));
        return true;
    } catch (const zorv::ZorvError& failure) {
        if (failure.kind() == zorv::ZorvErrorKind::BoxInUse) {
            err << "zephron-data: the folder is in use by another process (is Zephron running "
                   "in it?)\n";
        } else {
            err << "zephron-data: cannot open the folder's boxes: " << failure.what() << "\n";
        }
    } catch (const std::exception& failure) {
        err << "zephron-data: cannot open the folder's boxes: " << failure.what() << "\n";
    }
    return false;
}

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
    if (!openBoxes(command.dir, err)) return kFailureStatus;
    std::size_t aliens = 0;
    sync::SyncEngine engine(
        {{command.server, command.user, command.password}, {}, localNow, newRecordId, [&aliens] {
             const auto& prefixes = assets::kAlienPrefixes;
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
    if (!report) loop.exec();
    waitOnEventLoop(closeListedBoxes());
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
