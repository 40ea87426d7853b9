/*
 * Checks that QtExecutor queues tasks for its owner thread's event loop and runs them there in
 * posting order. The tests spin that loop themselves, because a posted task does not run until it
 * turns.
 */
#include "records/qt_executor.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <thread>
#include <vector>

namespace zephron {
namespace {

TEST(QtExecutor, RunsTasksLaterInPostingOrder) {
    QtExecutor executor;
    std::vector<int> ran;
    executor.post([&] {
        ran.push_back(1);
        // Posted while task 1 runs, when task 2 is already queued, so it has to come last.
        executor.post([&] { ran.push_back(3); });
    });
    executor.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside post";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(QtExecutor, RunsTasksPostedFromOtherThreadsOnTheOwnerThread) {
    QtExecutor executor;
    QThread* owner = QThread::currentThread();
    std::vector<int> ran;
    bool allOnOwner = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            executor.post([&, i] {
                allOnOwner = allOnOwner && QThread::currentThread() == owner;
                ran.push_back(i);
            });
        }
    });
    // Joining first means all 100 tasks are queued before any of them runs.
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 100; }));
    EXPECT_TRUE(allOnOwner);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST(QtExecutor, DropsTasksStillQueuedWhenItGoes) {
    bool ran = false;
    {
        QtExecutor executor;
        executor.post([&] { ran = true; });
    }
    // Gives a leftover task its chance to run; without this the check would pass regardless.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zephron
