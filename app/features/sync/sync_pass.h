#pragma once
// One sync pass, on the worker thread: the records as they stood when it began and the last
// synced copies in, the server's calendars read and written through a CalDavClient, and out what
// the records are to take, the copies as they now stand and what the user is to be told. It
// touches no record and no box: the owner thread applies its outcome (sync_apply.h).
//
// A tag is a calendar of the home, a task a VTODO in its tag's calendar with the task's
// identifier as its UID. Per calendar the server's changes come from its sync token, or from a
// comparison of entity tags where it has none; each task changed on either side is merged field by
// field against its last synced copy (field_merge.h), and written with If-Match, or If-None-Match
// for a new one; a write refused because the resource changed is read again and merged. An edit
// beats a deletion on the other side, and a calendar that is gone, or emptied while tasks were
// synced from it, deletes nothing here: it is reported instead.

#include <QTimeZone>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/sync/caldav_client.h"
#include "features/sync/synced_copies.h"
#include "features/sync/task_fields.h"

namespace zephron::sync {

// A task as the records held it when the pass began.
struct LocalTask {
    std::string uid;
    TaskFields fields;
    ChangeTime modifiedAt;
};

struct LocalTag {
    std::string uid;
    std::string name;
    TagPictures pictures;
    std::vector<LocalTask> tasks;
};

// The records as the pass sees them, with the identifiers of synced tags and tasks deleted here
// (their deletion traces).
struct LocalRecords {
    std::vector<LocalTag> tags;
    std::set<std::string> deletedTags;
    std::set<std::string> deletedTasks;
};

// A tag the server has and the records do not: a calendar made by another device.
struct ArrivingTag {
    std::string uid;
    std::string name;
    std::optional<TagPictures> pictures;
};

// A tag renamed on the server.
struct TagRename {
    std::string uid;
    std::string name;
};

// A task to put in the records as the merge left it: added when the records have none with its
// identifier, else changed in place.
struct ArrivingTask {
    std::string tagUid;
    std::string uid;
    TaskFields fields;
    // The fields as the pass read them from the records; none for a task they did not hold. A
    // field the user changed since keeps the user's value.
    std::optional<TaskFields> localBefore;
    // When the value taken last changed.
    ChangeTime modifiedAt;
};

// A task deleted on the server, unchanged here since the last sync: deleted here too.
struct LeavingTask {
    std::string uid;
    TaskFields localBefore;
};

enum class CalendarTrouble {
    // The tag's calendar is no longer on the server.
    Gone,
    // Every task synced from the calendar has gone from it at once.
    Emptied,
};

// A calendar that deleted nothing here: the user chooses to upload the tag again or to delete it
// here.
struct CalendarProblem {
    std::string tagUid;
    std::string tagName;
    CalendarTrouble trouble = CalendarTrouble::Gone;

    bool operator==(const CalendarProblem&) const = default;
};

struct PassCounts {
    int uploaded = 0;
    int downloaded = 0;
    int deletedOnServer = 0;
    int deletedHere = 0;
    int conflicts = 0;
};

struct PassOutcome {
    // The copies as the server and this machine now agree; written whatever else happened.
    SyncedCopies copies;
    std::vector<ArrivingTag> newTags;
    std::vector<TagRename> renamedTags;
    std::vector<ArrivingTask> arriving;
    std::vector<LeavingTask> leaving;
    std::vector<CalendarProblem> problems;
    // Lines for the sync log: each conflict, with the value given up.
    std::vector<std::string> log;
    PassCounts counts;
    // Why the pass stopped early; what it did until then is in the rest.
    std::optional<DavError> error;
};

struct PassSettings {
    // The account's server URL, as given (the calendar home is found from it once).
    std::string serverUrl;
    // The machine's zone, in which deadlines are wall times.
    QTimeZone localZone;
    // Now, stamped into DTSTAMP.
    UtcTime now;
    // Makes the identifier of a tag that arrives.
    std::function<std::string()> newId;
};

// Runs one pass over every tag and calendar.
PassOutcome runSyncPass(CalDavClient& client, const LocalRecords& records,
                        const SyncedCopies& copies, const PassSettings& settings);

}  // namespace zephron::sync
