#pragma once
// What the home page remembers between its builds: the tag row under the pointer, the row the
// pointer entered last, the description handed to the dial, the quote of the day, the username
// and the quick reminder's candidates. Plain data with the two hover operations, free of widgets.

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "features/home/ui/dial_description.h"
#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"

namespace zephron {

// Quick-reminder candidates: unfinished tasks, each with its tag, in the order they were found.
using ReminderTasks = std::vector<std::pair<std::shared_ptr<TaskModel>, std::shared_ptr<TagModel>>>;

struct HomePageState {
    // At most this many tags, and this many tasks of each, are looked at for the reminder.
    static constexpr std::size_t kReminderTagLimit = 20;
    static constexpr std::size_t kReminderTaskLimit = 10;

    // The pointer moved onto the tag row at `index`: it becomes the hovered row, and the dial
    // gets a new description that turns clockwise when the pointer moved down the list or stayed
    // on the same row, anticlockwise when it moved up.
    void enterRow(int index);
    // The pointer left the hovered row; the dial keeps its description.
    void leaveRow();

    // Fills `_reminderTasks` from `tags` (in box order), shuffled with `random`: the unfinished
    // tasks among the first 10 tasks of the first 20 shuffled tags. Stays empty when none
    // qualifies.
    void fn(std::vector<std::shared_ptr<TagModel>> tags, std::mt19937& random);

    std::optional<int> _hoveredIndex;
    int _lastEnteredIndex = 0;
    DialDescription _dial;
    // The quote of the day; null while there is none, and until the first choice is made.
    std::shared_ptr<QuotesModel> _quote;
    std::optional<std::string> _username;
    std::optional<ReminderTasks> _reminderTasks;
};

// The share of the tag's finished tasks, 0.0 to 1.0: (tasks − pending) / tasks, or over 1 for a
// tag without tasks.
double progressOf(const TagModel& tag);

}  // namespace zephron
