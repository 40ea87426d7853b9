#pragma once
// The last synced copies: what this machine and the server last agreed on, kept in the untyped
// box "syncstate" (records/box_list.h) so that the next sync can tell which side changed what.
// Each entry is a plain map (zorv/FORMAT.md, "The box syncstate"):
//   "task:UID"  a task: its tag, the resource's URL and entity tag, the fields as both sides had
//               them and the iCalendar text as last read from the server (the base of an update)
//   "tag:UID"   a tag: its calendar's URL, the calendar's change mark (sync token or ctag) and the
//               name both sides had
//   "home"      the server URL the account was set up with and the calendar home found for it
//   "log"       the sync log: the newest lines the user can read, oldest first
// No password or other secret is ever kept here.

#include <zorv/box.h>
#include <zorv/future.h>
#include <zorv/value.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/sync/task_fields.h"

namespace zephron::sync {

struct SyncedTask {
    std::string uid;
    std::string tagUid;
    std::string href;
    std::string etag;
    TaskFields fields;
    std::string icalendar;

    bool operator==(const SyncedTask&) const = default;
};

struct SyncedTag {
    std::string uid;
    std::string href;
    // The calendar's change mark when its changes were last taken in; empty before.
    std::string changeMark;
    // The sync token to ask for changes since (RFC 6578); empty for the full list.
    std::string syncToken;
    std::string name;

    bool operator==(const SyncedTag&) const = default;
};

struct SyncedHome {
    std::string serverUrl;
    std::string homeUrl;

    bool operator==(const SyncedHome&) const = default;
};

// Everything the box holds, by identifier.
struct SyncedCopies {
    std::optional<SyncedHome> home;
    std::map<std::string, SyncedTag> tags;
    std::map<std::string, SyncedTask> tasks;
    std::vector<std::string> log;
};

// How many lines of the sync log are kept.
inline constexpr std::size_t kSyncLogKept = 500;

// The box, opened when missing; fails as opening a box fails.
zorv::Future<zorv::Box<zorv::Value>> openSyncedCopiesBox();

// What the open box holds; entries it cannot read are left out, so they sync again.
SyncedCopies readSyncedCopies(const zorv::Box<zorv::Value>& box);

// Writes what changed between `before` and `after`.
zorv::Future<void> writeSyncedCopies(zorv::Box<zorv::Value>& box, const SyncedCopies& before,
                                     const SyncedCopies& after);

}  // namespace zephron::sync
