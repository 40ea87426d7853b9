/*
 * Keeps the hover in step with the dial's description, picks the reminder's candidates and works
 * out a tag's progress.
 */
#include "features/home/ui/home_page_state.h"

#include <algorithm>

namespace zephron {

void HomePageState::enterRow(int index) {
    _hoveredIndex = index;
    // The direction is taken before the last index is overwritten. From the initial 0, entering
    // row 3 turns clockwise and then row 1 anticlockwise; the growing serial keeps two entries in
    // the same direction distinct.
    _dial = DialDescription{
        .turn = true, .clockwise = index >= _lastEnteredIndex, .serial = _dial.serial + 1};
    _lastEnteredIndex = index;
}

void HomePageState::leaveRow() { _hoveredIndex.reset(); }

void HomePageState::fn(std::vector<std::shared_ptr<TagModel>> tags, std::mt19937& random) {
    // The vector is the method's own copy, so the caller's order stays.
    std::shuffle(tags.begin(), tags.end(), random);
    const std::size_t tagCount = std::min(tags.size(), kReminderTagLimit);
    for (std::size_t t = 0; t < tagCount; ++t) {
        const auto& tag = tags[t];
        const std::size_t taskCount = std::min(tag->tasks.size(), kReminderTaskLimit);
        for (std::size_t k = 0; k < taskCount; ++k) {
            const auto& task = tag->tasks[k];
            // Finished tasks still use up the limit of 10.
            if (task->isDone) continue;
            if (!_reminderTasks) _reminderTasks.emplace();
            _reminderTasks->emplace_back(task, tag);
        }
    }
}

double progressOf(const TagModel& tag) {
    // Eight tasks with two pending give 0.75.
    const auto total = static_cast<std::int64_t>(tag.tasks.size());
    return static_cast<double>(total - tag.pendingCount) /
           static_cast<double>(total > 0 ? total : 1);
}

}  // namespace zephron
