/*
 * Writes, reads and prunes deletion traces in one untyped box, keyed by the deleted record's
 * identifier. The traceDeletion overloads build a DeletionTrace and hand it to put, which adds it
 * to the caller's RecordedChange instead of writing to the box itself. deletionTrace turns a
 * stored map back into a DeletionTrace, while pruneDeletionTraces scans the whole box. Both check
 * the type of what they find before using it.
 */
#include "records/deletion_traces.h"

#include <zorv/zorv.h>

#include "records/box_list.h"
#include "records/recorded_change.h"

namespace zephron {
namespace {

const char* kindName(DeletedKind kind) {
    switch (kind) {
        case DeletedKind::Tag:
            return "tag";
        case DeletedKind::Quote:
            return "quote";
        case DeletedKind::Task:
            break;
    }
    return "task";
}

void put(RecordedChange& change, const DeletionTrace& trace) {
    // The identifier is the box key, so a trace without one would have no entry of its own.
    if (trace.uid.empty()) return;
    zorv::ValueMap map;
    map.set("uid", trace.uid);
    map.set("kind", kindName(trace.kind));
    // deletionTrace and pruneDeletionTraces read this count back as milliseconds, so the unit must
    // stay the same in all three.
    map.set("deletedAt", trace.deletedAt.time_since_epoch().count());
    if (!trace.tagUid.empty()) map.set("tag", trace.tagUid);
    if (trace.kind == DeletedKind::Tag) map.set("tasks", zorv::StringList(trace.taskUids));
    change.put(deletionsBox(), trace.uid, zorv::Value(std::move(map)));
}

// The text under `name` in `map`, empty when there is none.
std::string textIn(const zorv::ValueMap& map, const char* name) {
    const zorv::Value* value = map.find(name);
    return value && value->kind() == zorv::ValueKind::String ? value->asString() : std::string();
}

}  // namespace

zorv::Box<zorv::Value> deletionsBox() {
    return zorv::Zorv().box<zorv::Value>(std::string(kDeletionsBox));
}

void traceDeletion(RecordedChange& change, const TagModel& tag, ChangeTime when) {
    DeletionTrace trace{tag.uid, DeletedKind::Tag, when, {}, {}};
    trace.taskUids.reserve(tag.tasks.size());
    for (const auto& task : tag.tasks) {
        // Tasks without an identifier are left out, so the list can be shorter than the tag's.
        if (!task->uid.empty()) trace.taskUids.push_back(task->uid);
    }
    put(change, trace);
}

void traceDeletion(RecordedChange& change, const TagModel& tag, const TaskModel& task,
                   ChangeTime when) {
    put(change, {task.uid, DeletedKind::Task, when, tag.uid, {}});
}

void traceDeletion(RecordedChange& change, const QuotesModel& quote, ChangeTime when) {
    put(change, {quote.uid, DeletedKind::Quote, when, {}, {}});
}

std::optional<DeletionTrace> deletionTrace(const std::string& uid) {
    const zorv::Value value = deletionsBox().get(uid);
    if (value.kind() != zorv::ValueKind::Map) return std::nullopt;
    const zorv::ValueMap& map = value.asMap();
    DeletionTrace trace;
    trace.uid = uid;
    const std::string kind = textIn(map, "kind");
    // A missing or unknown kind reads as Task.
    trace.kind = kind == "tag"     ? DeletedKind::Tag
                 : kind == "quote" ? DeletedKind::Quote
                                   : DeletedKind::Task;
    // Without a usable time the trace is still returned, with deletedAt at its default, the epoch.
    if (const zorv::Value* at = map.find("deletedAt"); at && at->kind() == zorv::ValueKind::Int) {
        trace.deletedAt = ChangeTime(std::chrono::milliseconds(at->asInt()));
    }
    trace.tagUid = textIn(map, "tag");
    if (const zorv::Value* tasks = map.find("tasks");
        tasks && tasks->kind() == zorv::ValueKind::StringList) {
        trace.taskUids = tasks->asStringList();
    }
    return trace;
}

zorv::Future<void> pruneDeletionTraces(ChangeTime now) {
    std::vector<zorv::Key> old;
    for (const zorv::Value& value : deletionsBox().values()) {
        if (value.kind() != zorv::ValueKind::Map) continue;
        const zorv::Value* at = value.asMap().find("deletedAt");
        const std::string uid = textIn(value.asMap(), "uid");
        // The comparison is strict: a trace exactly 60 days old stays, one a millisecond older
        // goes. Entries without an integer time or an identifier stay too.
        if (!uid.empty() && at && at->kind() == zorv::ValueKind::Int &&
            ChangeTime(std::chrono::milliseconds(at->asInt())) < now - kTraceKept) {
            old.emplace_back(uid);
        }
    }
    // Keys are gathered first and deleted in one call, after the walk over the values has ended.
    return deletionsBox().deleteAll(std::move(old));
}

}  // namespace zephron
