#pragma once
// The bytes of a tag's tasks as the tag's last write put them, kept with the tag so that its
// next write copies the tasks it wrote before and encodes only those new since. A tag is written
// whole at every change of one of its tasks, and a task object never changes
// (features/tags/data/models/task_model.h): the same object is the same bytes.
//
// The tasks written are held (as the snapshot of the tag the change history shares), so that no
// other task can take the address of one of them. A copy of a tag starts without the bytes.
// UI thread only, as every write of a record.

#include <zorv/binary_writer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zephron {

class TagModel;

class TaskListEncoding {
  public:
    TaskListEncoding() = default;
    TaskListEncoding(const TaskListEncoding&) noexcept {}
    TaskListEncoding& operator=(const TaskListEncoding&) noexcept;

    // Writes the tasks of `tag` as its list field under `index`: the same bytes as encoding
    // each task anew.
    void write(zorv::BinaryWriter& writer, int index, const TagModel& tag);

  private:
    // The tag as its tasks were last written, in that order; null before the first write.
    std::shared_ptr<const TagModel> written_;
    // Where the bytes of each of those tasks end in bytes_.
    std::vector<std::uint32_t> ends_;
    zorv::Bytes bytes_;
    // The type id every one of them was written with.
    std::optional<int> typeId_;
};

}  // namespace zephron
