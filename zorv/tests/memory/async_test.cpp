/*
 * Checks that futures and broadcast streams hand their callbacks to a RunLoop instead of calling
 * them on the spot. Each test owns a loop, settles a promise or adds stream events, and then
 * drives the loop with waitFor, which returns the value or rethrows the error, or with
 * runUntilIdle. Assertions placed before that drive step prove that nothing has run yet. The
 * callbacks capture locals of the test by reference, so they have to run while those locals are
 * alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "zorv/event_stream.h"
#include "zorv/future.h"

namespace zorv {
namespace {

TEST(Future, ContinuationsRunThroughTheLoopNeverInline) {
    RunLoop loop;
    Promise<int> promise(loop);
    std::vector<std::string> trace;
    auto doubled = promise.future().then([&](int v) {
        trace.push_back("then");
        return v * 2;
    });
    promise.setValue(21);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(waitFor(loop, doubled), 42);
    EXPECT_EQ(trace, std::vector<std::string>{"then"});

    // A continuation attached to an already settled future is still deferred.
    bool ran = false;
    Future<void>::ready(loop).then([&] { ran = true; });
    EXPECT_FALSE(ran);
    loop.runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(Future, ErrorsSkipContinuationsAndReachTheEnd) {
    RunLoop loop;
    // Starts true and is cleared only inside the continuation, so it stays true exactly when the
    // error bypassed the lambda.
    bool skipped = true;
    auto failed = Future<int>::failed(loop, std::make_exception_ptr(std::runtime_error("disk")))
                      .then([&](int) {
                          skipped = false;
                          return 1;
                      });
    EXPECT_THROW(waitFor(loop, failed), std::runtime_error);
    EXPECT_TRUE(skipped);

    // The explicit int return type is needed because a body that only throws would be deduced as
    // void.
    auto thrown = Future<void>::ready(loop).then([]() -> int { throw std::logic_error("bad"); });
    EXPECT_THROW(waitFor(loop, thrown), std::logic_error);
}

TEST(Future, ThenWaitsForAReturnedFuture) {
    RunLoop loop;
    Promise<std::string> inner(loop);
    auto chained = Future<void>::ready(loop).then([&] { return inner.future(); });
    // The continuation runs here and returns a future that is still unsettled, so chained has to
    // stay pending until inner gets its value.
    loop.runUntilIdle();
    EXPECT_FALSE(chained.isReady());
    inner.setValue("done");
    EXPECT_EQ(waitFor(loop, chained), "done");
}

TEST(Future, WhenCompleteRunsOnBothOutcomes) {
    RunLoop loop;
    int runs = 0;
    auto ok = Future<int>::ready(loop, 5).whenComplete([&] { ++runs; });
    auto bad = Future<int>::failed(loop, std::make_exception_ptr(std::runtime_error("x")))
                   .whenComplete([&] { ++runs; });
    EXPECT_EQ(waitFor(loop, ok), 5);
    EXPECT_THROW(waitFor(loop, bad), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

TEST(RunLoop, WakesForTasksPostedFromAnotherThread) {
    RunLoop loop;
    Promise<int> promise(loop);
    // The worker only posts; setValue runs as a task of the loop that waitFor is driving.
    std::thread worker([&] { loop.post([&] { promise.setValue(7); }); });
    EXPECT_EQ(waitFor(loop, promise.future()), 7);
    worker.join();
}

TEST(BroadcastStream, DeliversInOrderToListenersPresentWhenAdded) {
    RunLoop loop;
    BroadcastController<int> controller(loop);
    std::vector<std::string> seen;
    auto first =
        controller.stream().listen([&](int v) { seen.push_back("a" + std::to_string(v)); });
    controller.add(1);
    // Joins after 1 was added but before anything was delivered. Receivers are fixed at the time
    // of add, so b gets only 2.
    auto second =
        controller.stream().listen([&](int v) { seen.push_back("b" + std::to_string(v)); });
    controller.add(2);
    EXPECT_TRUE(seen.empty());
    loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2"}));
}

TEST(BroadcastStream, CancelledListenersHearNothingMore) {
    RunLoop loop;
    BroadcastController<int> controller(loop);
    int heard = 0;
    auto subscription = controller.stream().listen([&](int) { ++heard; });
    controller.add(1);
    // Event 1 is already queued at this point, so a count of 0 shows that cancelling also drops
    // pending deliveries.
    subscription.cancel();
    controller.add(2);
    loop.runUntilIdle();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(controller.hasListeners());
}

TEST(BroadcastStream, CloseEndsTheStreamAfterPendingEvents) {
    RunLoop loop;
    BroadcastController<int> controller(loop);
    std::vector<std::string> seen;
    auto subscription = controller.stream().listen(
        [&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    controller.add(1);
    controller.close();
    // An add after close is ignored, which is why 2 is missing from the expected list.
    controller.add(2);
    loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "done"}));
    bool lateDone = false;
    auto late = controller.stream().listen([](int) {}, [&] { lateDone = true; });
    loop.runUntilIdle();
    EXPECT_TRUE(lateDone);
}

}  // namespace
}  // namespace zorv
