#pragma once
// Tests that need the store: one owner-thread executor for the whole test process (the store's
// file worker keeps the first one it is given), and a fixture that starts the store on a fresh
// folder as the program does and closes every box afterwards, so that the next test starts clean,
// with a change history of its own.

#include <gtest/gtest.h>
#include <zorv/zorv.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "features/boxes/boxes.h"
#include "records/box_list.h"
#include "records/change_history.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "wiring/restore.h"
#include "wiring/startup.h"

namespace zephron::storetest {

inline QtExecutor& testExecutor() {
    static QtExecutor executor;
    return executor;
}

// Lets everything posted so far run: box events, store completions and what they start. The
// store's completions come through the same queue, so by the time a flush is reported every
// callback queued before it has run.
inline void settle() {
    waitOnEventLoop(zorv::Zorv().flush());
    QCoreApplication::processEvents();
}

// Closes every box the program opens, waiting until their files are released (an opening still
// under way, a page's username read, its look at the quote of the day, the notifications' start,
// is waited for and closed too).
inline void closeAllBoxes() { waitOnEventLoop(closeListedBoxes()); }

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        changeHistory().clear();
        waitOnEventLoop(openStartupBoxes(folder_.path(), testExecutor()));
    }
    void TearDown() override {
        closeAllBoxes();
        changeHistory().clear();
    }

    // Writes `tag` into "tags" and lets the page hear of it.
    static void addTag(std::shared_ptr<TagModel> tag) {
        waitOnEventLoop(Boxes::getTags().add(std::move(tag)));
        settle();
    }
    static void setUsername(const char* name) {
        auto user = waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
        waitOnEventLoop(user.put("name", name));
        settle();
    }

    QTemporaryDir folder_;
};

// A tag named `name` holding `tasks`, its pending count kept as the tag editor keeps it.
inline std::shared_ptr<TagModel> makeTag(std::string name,
                                         std::vector<std::shared_ptr<TaskModel>> tasks = {}) {
    std::int64_t pending = 0;
    for (const auto& task : tasks) pending += task->isDone ? 0 : 1;
    return std::make_shared<TagModel>(std::move(tasks), "assets/rath_glow.png",
                                      "assets/rath_border.png", "2024-05-01 09:00:00.000",
                                      std::move(name), pending);
}

inline std::shared_ptr<TaskModel> makeTask(std::string deadline, bool isDone = false) {
    return std::make_shared<TaskModel>("task", std::move(deadline), "none",
                                       "2024-05-01 09:00:00.000", isDone);
}

// `task` with another title or description: a new task object, since a task never changes.
inline std::shared_ptr<TaskModel> withTitle(const TaskModel& task, std::string title) {
    return std::make_shared<TaskModel>(std::move(title), task.deadline, task.description,
                                       task.createdAt, task.isDone);
}
inline std::shared_ptr<TaskModel> withDescription(const TaskModel& task, std::string description) {
    return std::make_shared<TaskModel>(task.title, task.deadline, std::move(description),
                                       task.createdAt, task.isDone);
}

}  // namespace zephron::storetest
