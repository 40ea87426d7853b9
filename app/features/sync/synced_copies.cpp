/*
 * Converts the synced copies to and from the entries of an untyped box. Writing compares two
 * states and puts only the entries that differ, under a prefixed key for tasks and tags. Reading
 * ignores the keys and recognises each value by its kind or by a telling map key, so the names set
 * in the writers must match those looked up in the readers. An entry lacking what identifies it is
 * dropped on reading instead of failing the whole load.
 */
#include "features/sync/synced_copies.h"

#include <zorv/zorv.h>

#include <set>

#include "records/box_list.h"

namespace zephron::sync {
namespace {

// The prefixes keep a tag and a task with the same identifier from sharing a key, and both apart
// from the two fixed keys below.
const std::string kTaskPrefix = "task:";
const std::string kTagPrefix = "tag:";
const char* const kHomeKey = "home";
const char* const kLogKey = "log";

// A missing entry and one of another kind both read as empty text, so callers that can't do
// without a value test for empty.
std::string textIn(const zorv::ValueMap& map, const char* name) {
    const zorv::Value* value = map.find(name);
    return value && value->kind() == zorv::ValueKind::String ? value->asString() : std::string();
}

// Unlike textIn(), this keeps absent apart from empty, which TaskFields compares as different
// values.
std::optional<std::string> optionalTextIn(const zorv::ValueMap& map, const char* name) {
    const zorv::Value* value = map.find(name);
    if (!value || value->kind() != zorv::ValueKind::String) return std::nullopt;
    return value->asString();
}

// Absent text leaves its key out of the map, which optionalTextIn() reads back as none, so a field
// survives the round trip unchanged.
void setOptional(zorv::ValueMap& map, const char* name, const std::optional<std::string>& text) {
    if (text) map.set(name, *text);
}

zorv::Value fieldsValue(const TaskFields& fields) {
    zorv::ValueMap map;
    map.set("title", fields.title);
    setOptional(map, "description", fields.description);
    setOptional(map, "deadline", fields.deadline);
    map.set("done", fields.done);
    setOptional(map, "repeat", fields.repeat);
    if (fields.remindBefore) map.set("remindBefore", *fields.remindBefore);
    return zorv::Value(std::move(map));
}

// Gives none only when the value is not a map. Inside a map, a field that is missing or of the
// wrong kind takes its default: an empty title, not done, or none.
std::optional<TaskFields> fieldsIn(const zorv::Value& value) {
    if (value.kind() != zorv::ValueKind::Map) return std::nullopt;
    const zorv::ValueMap& map = value.asMap();
    TaskFields fields;
    fields.title = textIn(map, "title");
    fields.description = optionalTextIn(map, "description");
    fields.deadline = optionalTextIn(map, "deadline");
    const zorv::Value* done = map.find("done");
    fields.done = done && done->kind() == zorv::ValueKind::Bool && done->asBool();
    fields.repeat = optionalTextIn(map, "repeat");
    // The kind is tested before asInt(), so a value of another kind leaves the reminder unset.
    if (const zorv::Value* remind = map.find("remindBefore");
        remind && remind->kind() == zorv::ValueKind::Int) {
        fields.remindBefore = static_cast<int>(remind->asInt());
    }
    return fields;
}

zorv::Value taskValue(const SyncedTask& task) {
    zorv::ValueMap map;
    map.set("uid", task.uid);
    map.set("tag", task.tagUid);
    map.set("href", task.href);
    map.set("etag", task.etag);
    map.set("fields", fieldsValue(task.fields));
    map.set("ical", task.icalendar);
    return zorv::Value(std::move(map));
}

std::optional<SyncedTask> taskIn(const zorv::ValueMap& map) {
    SyncedTask task;
    task.uid = textIn(map, "uid");
    task.tagUid = textIn(map, "tag");
    task.href = textIn(map, "href");
    task.etag = textIn(map, "etag");
    task.icalendar = textIn(map, "ical");
    const zorv::Value* fields = map.find("fields");
    std::optional<TaskFields> read = fields ? fieldsIn(*fields) : std::nullopt;
    // The identifier is the key in `copies.tasks` and the href locates the resource, so a copy
    // lacking either, or its fields, is unusable. An empty tag, entity tag or iCalendar text is
    // let through.
    if (task.uid.empty() || task.href.empty() || !read) return std::nullopt;
    task.fields = std::move(*read);
    return task;
}

zorv::Value tagValue(const SyncedTag& tag) {
    zorv::ValueMap map;
    map.set("uid", tag.uid);
    map.set("href", tag.href);
    map.set("changeMark", tag.changeMark);
    map.set("syncToken", tag.syncToken);
    map.set("name", tag.name);
    return zorv::Value(std::move(map));
}

// The initialisers follow the declaration order of SyncedTag; all five are strings, so a swapped
// pair would still compile.
std::optional<SyncedTag> tagIn(const zorv::ValueMap& map) {
    SyncedTag tag{textIn(map, "uid"), textIn(map, "href"), textIn(map, "changeMark"),
                  textIn(map, "syncToken"), textIn(map, "name")};
    if (tag.uid.empty() || tag.href.empty()) return std::nullopt;
    return tag;
}

zorv::Value homeValue(const SyncedHome& home) {
    zorv::ValueMap map;
    map.set("server", home.serverUrl);
    map.set("home", home.homeUrl);
    return zorv::Value(std::move(map));
}

// Adds to `puts` and `deletions` what turns `before` into `after`, one entry per identifier.
template <typename T>
void changesOf(const std::map<std::string, T>& before, const std::map<std::string, T>& after,
               const std::string& prefix, zorv::Value (*toValue)(const T&),
               std::vector<std::pair<zorv::Key, zorv::Value>>& puts,
               std::vector<zorv::Key>& deletions) {
    // With `before` holding a and b, and `after` holding a changed b and a new c, this loop puts b
    // and c, and the next one deletes a.
    for (const auto& [uid, entry] : after) {
        const auto old = before.find(uid);
        // The comparison covers every member, so a new entity tag alone is enough to write the
        // whole entry again.
        if (old == before.end() || !(old->second == entry))
            puts.emplace_back(prefix + uid, toValue(entry));
    }
    for (const auto& [uid, entry] : before) {
        if (!after.contains(uid)) deletions.emplace_back(prefix + uid);
    }
}

}  // namespace

zorv::Future<zorv::Box<zorv::Value>> openSyncedCopiesBox() {
    return zorv::Zorv().openBox<zorv::Value>(std::string(kSyncStateBox));
}

SyncedCopies readSyncedCopies(const zorv::Box<zorv::Value>& box) {
    SyncedCopies copies;
    for (const zorv::Value& value : box.values()) {
        // The log is the one entry stored as a string list, so its kind alone identifies it.
        if (value.kind() == zorv::ValueKind::StringList) {
            copies.log = value.asStringList();
            continue;
        }
        if (value.kind() != zorv::ValueKind::Map) continue;
        const zorv::ValueMap& map = value.asMap();
        // The order of tests matters less than the keys: taskValue() always sets "fields" and
        // tagValue() always sets "syncToken", even when the token is empty, so a tag without one
        // is still recognised.
        if (map.find("fields")) {
            if (std::optional<SyncedTask> task = taskIn(map)) copies.tasks[task->uid] = *task;
        } else if (map.find("syncToken")) {
            if (std::optional<SyncedTag> tag = tagIn(map)) copies.tags[tag->uid] = *tag;
        } else if (map.find("server")) {
            copies.home = SyncedHome{textIn(map, "server"), textIn(map, "home")};
        }
    }
    return copies;
}

// `before` must be what the box holds now, since an entry equal in both states is not written.
zorv::Future<void> writeSyncedCopies(zorv::Box<zorv::Value>& box, const SyncedCopies& before,
                                     const SyncedCopies& after) {
    std::vector<std::pair<zorv::Key, zorv::Value>> puts;
    std::vector<zorv::Key> deletions;
    changesOf(before.tasks, after.tasks, kTaskPrefix, &taskValue, puts, deletions);
    changesOf(before.tags, after.tags, kTagPrefix, &tagValue, puts, deletions);
    if (after.home && after.home != before.home)
        puts.emplace_back(kHomeKey, homeValue(*after.home));
    // The log is a single entry, so one new line rewrites the whole list.
    if (after.log != before.log) puts.emplace_back(kLogKey, zorv::Value(after.log));
    if (deletions.empty()) return box.putAll(std::move(puts));
    box.putAll(std::move(puts));
    return box.deleteAll(std::move(deletions));
}

}  // namespace zephron::sync
