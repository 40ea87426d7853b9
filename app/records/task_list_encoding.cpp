#include "records/task_list_encoding.h"

#include <cstddef>
#include <optional>
#include <span>

#include "features/tags/data/models/tags_model.h"
#include "records/record_fields.h"
#include "records/record_snapshots.h"

namespace zephron {
namespace {

using Tasks = std::vector<std::shared_ptr<TaskModel>>;

// Where `task` is among the tasks written before, looking at `next`, the one after the last
// found, and the one after it: a tag changes by a task added at its end, or one task removed
// or put in the place of another. Whatever else is encoded anew.
std::optional<std::size_t> placeAmong(const Tasks& written, std::size_t next,
                                      const TaskModel* task) {
    for (std::size_t at = next; at < written.size() && at < next + 2; ++at) {
        if (written[at].get() == task) return at;
    }
    return std::nullopt;
}

}  // namespace

TaskListEncoding& TaskListEncoding::operator=(const TaskListEncoding&) noexcept {
    written_.reset();
    ends_.clear();
    bytes_.clear();
    typeId_.reset();
    return *this;
}

void TaskListEncoding::write(zorv::BinaryWriter& writer, int index, const TagModel& tag) {
    const Tasks& tasks = tag.tasks;
    writeListFieldStart(writer, index, tasks.size());
    if (tasks.empty()) return;
    // The bytes of a task begin with its type id, which this writer may give otherwise than the
    // one that wrote them.
    const std::optional<int> typeId = writer.typeIdOf(zorv::Value(tasks.front()));
    const Tasks* before = written_ && typeId == typeId_ ? &written_->tasks : nullptr;
    const std::size_t start = writer.position();
    std::vector<std::uint32_t> ends;
    ends.reserve(tasks.size());
    // A run of tasks written before, one after the other, is copied in one piece.
    std::size_t runFrom = 0;
    std::size_t runTo = 0;
    auto copyRun = [&] {
        if (runFrom == runTo) return;
        const std::size_t from = runFrom == 0 ? 0 : ends_[runFrom - 1];
        writer.writeEncoded(std::span(bytes_).subspan(from, ends_[runTo - 1] - from));
        runFrom = runTo;
    };
    std::size_t next = 0;
    // The length of the list so far, the run not copied yet included.
    std::size_t length = 0;
    bool allOfOneType = true;
    for (const auto& task : tasks) {
        const std::optional<std::size_t> place =
            before ? placeAmong(*before, next, task.get()) : std::nullopt;
        if (place) {
            if (*place != runTo) {
                copyRun();
                runFrom = *place;
            }
            runTo = *place + 1;
            next = runTo;
            length += ends_[*place] - (*place == 0 ? 0 : ends_[*place - 1]);
        } else {
            copyRun();
            const std::size_t from = writer.position();
            writer.write(zorv::Value(task));
            allOfOneType = allOfOneType && writer.writtenSince(from).front() == typeId;
            length += writer.position() - from;
        }
        ends.push_back(static_cast<std::uint32_t>(length));
    }
    copyRun();
    written_.reset();
    if (!allOfOneType) return;
    const std::span<const std::uint8_t> written = writer.writtenSince(start);
    bytes_.assign(written.begin(), written.end());
    ends_ = std::move(ends);
    typeId_ = typeId;
    written_ = snapshotOf(tag);
}

}  // namespace zephron
