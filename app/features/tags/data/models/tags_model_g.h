#pragma once
// Writes and reads `TagModel` records: tasks (0, a list of task values written by the
// `TaskModel` adapter), glowImage (1), borderImage (2), createdAt (3), tagName (4) and
// pendingCount (5), then, once the tag has an identifier, uid (6, text) and modifiedAt (7,
// milliseconds since 1970 UTC).
//
// An element of the stored task list that is not a task (this program never writes one) is left
// out when the tag is read: the tag keeps the tasks it has and the box "tags" opens, where
// failing on that element would keep the program from starting at all. The element cannot be
// shown or edited as a task, so the tag is saved without it the next time it is saved.

#include <zorv/type_adapter.h>

#include <memory>

#include "features/tags/data/models/tags_model.h"

namespace zephron {

class TagModelAdapter final : public zorv::TypeAdapter<TagModel> {
  public:
    explicit TagModelAdapter(int typeId = 2) : typeId_(typeId) {}

    int typeId() const override { return typeId_; }
    std::shared_ptr<TagModel> read(zorv::BinaryReader& reader) override;
    void write(zorv::BinaryWriter& writer, const TagModel& tag) override;

  private:
    int typeId_;
};

}  // namespace zephron
