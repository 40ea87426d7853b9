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

}  // namespace zephron
