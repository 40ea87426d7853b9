#pragma once
// What Find searches: the index of the box "tags" (records/task_search.h), built from the box
// when first asked and kept current from the change stream (records/record_changes.h), tag by
// tag, as long as it lives; and the found tags and tasks as records.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "features/boxes/boxes.h"
#include "features/tags/data/models/tags_model.h"
#include "records/task_search.h"

namespace zephron {

struct RecordChange;

// A tag found, or a task of it.
struct FoundItem {
    std::shared_ptr<TagModel> tag;
    // Null for the tag itself.
    std::shared_ptr<TaskModel> task;
};

struct FoundItems {
    std::vector<FoundItem> items;
    // How many were found in all, those beyond the first shown included.
    std::size_t total = 0;
};

class FindIndex final : public QObject {
    Q_OBJECT
  public:
    explicit FindIndex(zorv::Box<TagModel> tags, QObject* parent = nullptr);

    // The first `maxItems` tags and tasks that hold every word of `typed`, in the box's order,
    // each tag before its tasks.
    FoundItems find(const QString& typed, std::size_t maxItems);

  private:
    void tagChanged(const RecordChange& change);
    // The index's number for the tag at `key`, given on first use.
    std::uint64_t idOf(const zorv::Key& key);
    void setTag(std::uint64_t id, const TagModel& tag);

    zorv::Box<TagModel> tags_;
    std::optional<SearchIndex> index_;
    std::unordered_map<zorv::Key, std::uint64_t, zorv::KeyHash> ids_;
    std::vector<zorv::Key> keys_;
};

}  // namespace zephron
