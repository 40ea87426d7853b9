/*
 * Makes tag and quote records in memory from counters and the local date, adds them to the boxes,
 * and hands back the future of a single flush, so that a caller waits once for a whole batch. The
 * boxes must be open before either write function is called. The executor kept here is one object
 * for the whole process, shared by whoever starts the store.
 */
#include "bench_data.h"

#include <zorv/zorv.h>

#include <memory>
#include <string>
#include <vector>

#include "features/boxes/boxes.h"
#include "records/local_time.h"

namespace zephron::bench {
namespace {

using namespace std::chrono;

// Task k of a tag: done, without deadline, expired, due today or due later, in turn.
std::shared_ptr<TaskModel> benchTask(int k, const std::string& today,
                                     const std::string& yesterday) {
    const std::string title = "Task " + std::to_string(k) + " with a title of ordinary length";
    switch (k % 5) {
        case 0:
            return std::make_shared<TaskModel>(title, "none", "none", "2024-05-01 09:00:00.000",
                                               true);
        case 1:
            return std::make_shared<TaskModel>(title, "none", "A description",
                                               "2024-05-01 09:00:00.000", false);
        case 2:
            return std::make_shared<TaskModel>(title, yesterday + " 09:00", "none",
                                               "2024-05-01 09:00:00.000", false);
        case 3:
            return std::make_shared<TaskModel>(title, today + " 23:59", "none",
                                               "2024-05-01 09:00:00.000", false);
        default:
            return std::make_shared<TaskModel>(title, "2999-01-01 12:00", "none",
                                               "2024-05-01 09:00:00.000", false);
    }
}

// Reads the clock once, so that the tasks of a tag agree on today and yesterday even if midnight
// passes while a large tag is built. The pending count is summed as the tasks are made: of 10
// tasks, k = 0 and k = 5 are done, which leaves 8.
std::shared_ptr<TagModel> benchTag(int number, int taskCount) {
    const LocalDateTime now = localNow();
    const std::string today = localDateText(now);
    const std::string yesterday = localDateText(now - days{1});
    std::vector<std::shared_ptr<TaskModel>> tasks;
    std::int64_t pending = 0;
    for (int k = 0; k < taskCount; ++k) {
        tasks.push_back(benchTask(k, today, yesterday));
        pending += tasks.back()->isDone ? 0 : 1;
    }
    return std::make_shared<TagModel>(std::move(tasks), "assets/rath_glow.png",
                                      "assets/rath_border.png", "2024-05-01 09:00:00.000",
                                      "Tag number " + std::to_string(number), pending);
}

}  // namespace

QtExecutor& benchExecutor() {
    static QtExecutor executor;
    return executor;
}

zorv::Future<void> writeBenchData(int tagCount, int tasksPerTag) {
    auto tags = Boxes::getTags();
    // Numbering starts at 0 whatever the box already holds, so after writeBenchTag there are two
    // tags named "Tag number 0".
    for (int t = 0; t < tagCount; ++t) tags.add(benchTag(t, tasksPerTag));
    auto quotes = Boxes::getQuotes();
    for (int q = 0; q < kQuoteCount; ++q) {
        quotes.add(std::make_shared<QuotesModel>(
            "Quote number " + std::to_string(q) + ", long enough to take two lines of the card.",
            "assets/alien" + std::to_string(q) + ".png", "2024-05-01 09:00:00.000"));
    }
    return zorv::Zorv().flush();
}

zorv::Future<void> writeBenchTag(int taskCount) {
    Boxes::getTags().add(benchTag(0, taskCount));
    return zorv::Zorv().flush();
}

}  // namespace zephron::bench
