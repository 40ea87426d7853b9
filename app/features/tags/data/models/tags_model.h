#pragma once
// One tag: a named category of tasks, stored in the box "tags". The tag owns its tasks and
// carries them in full inside its own record.

#include <zorv/zorv_object.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/tags/data/models/task_model.h"
#include "records/task_list_encoding.h"

namespace zephron {

class TagModel : public zorv::ZorvObject {
  public:
    TagModel(std::vector<std::shared_ptr<TaskModel>> tasks, std::string glowImage,
             std::string borderImage, std::string createdAt, std::string tagName,
             std::int64_t pendingCount);

    std::string typeName() const override { return "TagModel"; }

    // The tag's tasks in the order they were added.
    std::vector<std::shared_ptr<TaskModel>> tasks;
    // An `alienloadbar` prefix followed by "_glow.png"; chosen at creation.
    std::string glowImage;
    // The same alien's prefix followed by "_border.png".
    std::string borderImage;
    // Local date-time text of the tag's creation; never changed.
    std::string createdAt;
    // The name as typed, not trimmed; never empty.
    std::string tagName;
    // How many of `tasks` are not done; kept by counting as tasks are added, done and removed.
    std::int64_t pendingCount;
    // The tag's identifier (records/record_identity.h); empty only in a file written before tags
    // had one, until it is given one.
    std::string uid;
    // When the tag itself last changed (its name, its pictures): a change of a task is the
    // task's own; the epoch when the file did not say.
    ChangeTime modifiedAt{};

    // The bytes of `tasks` as the tag's last write put them.
    mutable TaskListEncoding tasksEncoding;
};

}  // namespace zephron
