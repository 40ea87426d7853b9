/*
 * Copies tags and quotes into snapshots, puts a snapshot's values back into a live record or a new
 * one, and compares and measures them. A tag's snapshot holds the same task objects as the tag it
 * was taken from, so copying and restoring its list handles pointers only. For tags, snapshotOf
 * remembers the last snapshot it made and asks sameRecord whether it still serves; a quote is
 * simply copied each time.
 */
#include "records/record_snapshots.h"

#include <vector>

namespace zephron {
namespace {

// The tasks are left to restoreRecord. A new field of TagModel belongs here, in snapshotOf and in
// sameRecord too, or restoring would drop it and an outdated snapshot could be handed out again.
void copyFields(TagModel& to, const TagModel& from) {
    to.glowImage = from.glowImage;
    to.borderImage = from.borderImage;
    to.createdAt = from.createdAt;
    to.tagName = from.tagName;
    to.pendingCount = from.pendingCount;
    to.uid = from.uid;
    to.modifiedAt = from.modifiedAt;
}

// The size of an optional text, without copying it: a deleted tag may hold 100,000 tasks.
std::size_t textSize(const std::optional<std::string>& text) { return text ? text->size() : 0; }

}  // namespace

std::shared_ptr<const TagModel> snapshotOf(const TagModel& tag) {
    // A change's state before is mostly the state after the change made before it, of the same
    // tag: that snapshot, while some change still holds it and the tag still matches it, serves
    // again, so a long tag's list of tasks is not copied once more. Matching compares pointers.
    static const TagModel* lastTag = nullptr;
    // Weak, so that remembering the last snapshot does not keep it alive once no change holds it.
    static std::weak_ptr<const TagModel> lastSnapshot;
    // The address is only compared, never followed: should another tag come to live there,
    // sameRecord must still match before the snapshot is shared.
    if (&tag == lastTag) {
        if (auto snapshot = lastSnapshot.lock(); snapshot && sameRecord(*snapshot, tag)) {
            return snapshot;
        }
    }
    auto made = std::make_shared<TagModel>(tag.tasks, tag.glowImage, tag.borderImage, tag.createdAt,
                                           tag.tagName, tag.pendingCount);
    made->uid = tag.uid;
    made->modifiedAt = tag.modifiedAt;
    std::shared_ptr<const TagModel> snapshot = std::move(made);
    lastTag = &tag;
    lastSnapshot = snapshot;
    return snapshot;
}

std::size_t heldBytes(const TagModel& snapshot, bool withTasks) {
    // The list counts by capacity, the room it has allocated, while texts count only their
    // characters: room for 1,000 tasks at 16 bytes a pointer adds 16,000 bytes.
    std::size_t bytes = sizeof(TagModel) + snapshot.glowImage.size() + snapshot.borderImage.size() +
                        snapshot.createdAt.size() + snapshot.tagName.size() + snapshot.uid.size() +
                        snapshot.tasks.capacity() * sizeof(std::shared_ptr<TaskModel>);
    if (!withTasks) return bytes;
    for (const auto& task : snapshot.tasks) {
        bytes += sizeof(TaskModel) + task->title.size() + textSize(task->deadline) +
                 textSize(task->description) + task->createdAt.size() + task->uid.size() +
                 textSize(task->repeat);
    }
    return bytes;
}

std::size_t heldBytes(const QuotesModel& snapshot) {
    return sizeof(QuotesModel) + snapshot.quoteText.size() + snapshot.image.size() +
           snapshot.editedAt.size() + snapshot.uid.size();
}

std::shared_ptr<const QuotesModel> snapshotOf(const QuotesModel& quote) {
    return std::make_shared<QuotesModel>(quote);
}

void restoreRecord(TagModel& live, const TagModel& snapshot) {
    copyFields(live, snapshot);
    live.tasks = snapshot.tasks;
}

void restoreRecord(QuotesModel& live, const QuotesModel& snapshot) {
    live.quoteText = snapshot.quoteText;
    live.image = snapshot.image;
    live.editedAt = snapshot.editedAt;
    live.uid = snapshot.uid;
    live.modifiedAt = snapshot.modifiedAt;
}

std::shared_ptr<TagModel> recordFrom(const TagModel& snapshot) {
    auto record =
        std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{}, "", "", "", "", 0);
    // Going through restoreRecord keeps one list of fields for both ways back; it overwrites the
    // empty values given above.
    restoreRecord(*record, snapshot);
    return record;
}

std::shared_ptr<QuotesModel> recordFrom(const QuotesModel& snapshot) {
    return std::make_shared<QuotesModel>(snapshot);
}

// A task shared by both sides is settled by its address, before any text is compared.
bool sameRecord(const TaskModel& a, const TaskModel& b) {
    return &a == &b || (a.title == b.title && a.deadline == b.deadline &&
                        a.description == b.description && a.createdAt == b.createdAt &&
                        a.isDone == b.isDone && a.uid == b.uid && a.modifiedAt == b.modifiedAt &&
                        a.repeat == b.repeat && a.remindBefore == b.remindBefore);
}

bool sameRecord(const TagModel& a, const TagModel& b) {
    if (a.glowImage != b.glowImage || a.borderImage != b.borderImage ||
        a.createdAt != b.createdAt || a.tagName != b.tagName || a.pendingCount != b.pendingCount ||
        a.uid != b.uid || a.modifiedAt != b.modifiedAt || a.tasks.size() != b.tasks.size()) {
        return false;
    }
    // The sizes were found equal above, so the index stays inside both lists. A task replaced by
    // another object with equal fields still matches.
    for (std::size_t i = 0; i < a.tasks.size(); ++i) {
        if (!sameRecord(*a.tasks[i], *b.tasks[i])) return false;
    }
    return true;
}

bool sameRecord(const QuotesModel& a, const QuotesModel& b) {
    return a.quoteText == b.quoteText && a.image == b.image && a.editedAt == b.editedAt &&
           a.uid == b.uid && a.modifiedAt == b.modifiedAt;
}

}  // namespace zephron
