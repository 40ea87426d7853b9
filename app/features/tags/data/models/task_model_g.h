#pragma once
// Writes and reads `TaskModel` records: title (0), deadline (1, text or null), description (2,
// text or null), createdAt (3), isDone (4), then, each only when the task has it, uid (5, text),
// modifiedAt (6, milliseconds since 1970 UTC), repeat (7, text) and remindBefore (8, integer
// minutes). Tasks travel inside their tag's record, each as a value of its own.

#include <zorv/type_adapter.h>

#include <memory>

#include "features/tags/data/models/task_model.h"

namespace zephron {

class TaskModelAdapter final : public zorv::TypeAdapter<TaskModel> {
  public:
    explicit TaskModelAdapter(int typeId = 3) : typeId_(typeId) {}

    int typeId() const override { return typeId_; }
    std::shared_ptr<TaskModel> read(zorv::BinaryReader& reader) override;
    void write(zorv::BinaryWriter& writer, const TaskModel& task) override;

  private:
    int typeId_;
};

}  // namespace zephron
