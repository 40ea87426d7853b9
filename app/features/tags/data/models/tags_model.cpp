/*
 * Builds a tag by moving the given texts and task list into it; identifier and change time are not
 * arguments and start empty until set from outside.
 */
#include "features/tags/data/models/tags_model.h"

#include <utility>

namespace zephron {

TagModel::TagModel(std::vector<std::shared_ptr<TaskModel>> tasks, std::string glowImage,
                   std::string borderImage, std::string createdAt, std::string tagName,
                   std::int64_t pendingCount)
    : tasks(std::move(tasks)),
      glowImage(std::move(glowImage)),
      borderImage(std::move(borderImage)),
      createdAt(std::move(createdAt)),
      tagName(std::move(tagName)),
      pendingCount(pendingCount) {}

}  // namespace zephron
