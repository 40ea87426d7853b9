#pragma once
// Writes and reads `TagModel` records: six fields, tasks (0, a list of task values written by
// the `TaskModel` adapter), glowImage (1), borderImage (2), createdAt (3), tagName (4) and
// pendingCount (5).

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
