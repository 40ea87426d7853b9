/*
 * Merges two copies of a task field by field against their common base. mergeFields settles once
 * which side counts as later, then passes each field to FieldMerger::merge, which writes the
 * result and any conflict into one shared MergedFields. The rule on deadlines of done tasks spans
 * two fields, so it runs after both are merged.
 */
#include "features/sync/field_merge.h"

namespace zephron::sync {
namespace {

std::string shown(const std::string& value) { return '"' + value + '"'; }
std::string shown(const std::optional<std::string>& value) {
    return value ? shown(*value) : std::string("none");
}
std::string shown(const std::optional<int>& value) {
    return value ? std::to_string(*value) + " min" : std::string("none");
}
std::string shown(bool value) { return value ? "done" : "not done"; }

// Holds references only, so all the arguments of its constructor must outlive it.
class FieldMerger {
  public:
    FieldMerger(const std::optional<TaskFields>& base, const TaskFields& local,
                const TaskFields& server, bool localIsLater, MergedFields& merged)
        : base_(base),
          local_(local),
          server_(server),
          localIsLater_(localIsLater),
          merged_(merged) {}

    template <typename T>
    void merge(T TaskFields::*field, const char* name) {
        const T& local = local_.*field;
        const T& server = server_.*field;
        T& result = merged_.fields.*field;
        // Settled before the base is looked at, so the same edit made on both sides is no
        // conflict.
        if (local == server) {
            result = local;
            return;
        }
        // With base "A", local "B" and server "A" only local changed, and "B" is kept.
        const bool localChanged = !base_ || (*base_).*field != local;
        const bool serverChanged = !base_ || (*base_).*field != server;
        if (localChanged && !serverChanged) {
            result = local;
        } else if (serverChanged && !localChanged) {
            result = server;
        } else {
            // Both changed: two unchanged sides would equal the base and each other, and have
            // returned above. With base "A", local "B", server "C" and a later server, "C" is kept
            // and "B" reported as lost.
            result = localIsLater_ ? local : server;
            merged_.conflicts.push_back(
                {name, shown(result), shown(localIsLater_ ? server : local), localIsLater_});
        }
    }

  private:
    const std::optional<TaskFields>& base_;
    const TaskFields& local_;
    const TaskFields& server_;
    bool localIsLater_;
    MergedFields& merged_;
};

}  // namespace

MergedFields mergeFields(const std::optional<TaskFields>& base, const TaskFields& local,
                         ChangeTime localChanged, const TaskFields& server,
                         std::optional<UtcTime> serverChanged) {
    // One verdict serves all fields, as the times are known per task and not per field.
    const bool localIsLater = !serverChanged || localChanged >= *serverChanged;
    MergedFields merged;
    FieldMerger merger(base, local, server, localIsLater, merged);
    merger.merge(&TaskFields::title, "title");
    merger.merge(&TaskFields::description, "description");
    merger.merge(&TaskFields::deadline, "deadline");
    merger.merge(&TaskFields::done, "done");
    merger.merge(&TaskFields::repeat, "repeat");
    merger.merge(&TaskFields::remindBefore, "reminder");
    // The program keeps no deadline on a done task.
    if (merged.fields.done) merged.fields.deadline.reset();
    return merged;
}

}  // namespace zephron::sync
