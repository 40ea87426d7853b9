/*
 * Builds tasks that cannot change and copies their fields back out, so that a caller can alter the
 * copy and construct the replacement from it.
 */
#include "features/tags/data/models/task_model.h"

#include <utility>

namespace zephron {

TaskModel::TaskModel(std::string title, std::optional<std::string> deadline,
                     std::optional<std::string> description, std::string createdAt, bool isDone,
                     std::string uid, ChangeTime modifiedAt)
    : title(std::move(title)),
      deadline(std::move(deadline)),
      description(std::move(description)),
      createdAt(std::move(createdAt)),
      isDone(isDone),
      uid(std::move(uid)),
      modifiedAt(modifiedAt) {}

TaskModel::TaskModel(Fields fields)
    : title(std::move(fields.title)),
      deadline(std::move(fields.deadline)),
      description(std::move(fields.description)),
      createdAt(std::move(fields.createdAt)),
      isDone(fields.isDone),
      uid(std::move(fields.uid)),
      modifiedAt(fields.modifiedAt),
      repeat(std::move(fields.repeat)),
      remindBefore(fields.remindBefore) {}

// The copies stay valid after this task is destroyed. They are matched to the members of Fields by
// position, so the list must follow the order of declaration there.
TaskModel::Fields TaskModel::fields() const {
    return {title, deadline, description, createdAt, isDone, uid, modifiedAt, repeat, remindBefore};
}

}  // namespace zephron
