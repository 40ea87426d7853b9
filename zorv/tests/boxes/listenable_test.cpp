// Box events and the listenable the screens build on.

#include <gmock/gmock.h>

#include "box_test_support.h"
#include "zorv/box_extensions.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;

using ListenableTest = StoreTest;

// Checks how writes to a box become events on the run loop, and how a listenable passes them on to
// its listeners. Events are not delivered inside the writing call, so the tests run the loop until
// idle before they look at what arrived. A listenable is subscribed to its box only while it has a
// listener.
TEST_F(ListenableTest, EventsArriveAfterTheWritingCallReturns) {
    Box<Value> user = open("user");
    std::vector<BoxEvent> events;
    Subscription subscription =
        user.watch().listen([&events](const BoxEvent& event) { events.push_back(event); });
    auto put = user.put("name", "Ann");
    auto absent = user.deleteKey("nobody");
    auto removal = user.deleteKey("name");
    EXPECT_TRUE(events.empty());
    wait(put);
    wait(absent);
    wait(removal);
    loop.runUntilIdle();
    // Three calls give two events: deleting the absent key "nobody" tells nothing, and the
    // deletion of "name" carries a null value.
    EXPECT_THAT(events, ElementsAre(BoxEvent{"name", "Ann"}, BoxEvent{"name", Value()}));
}

TEST_F(ListenableTest, ListenersRunInOrderOncePerEventWhileRegistered) {
    Box<Value> user = open("user");
    auto listenable = zorv::listenable(user);
    EXPECT_EQ(listenable.value(), user);
    std::vector<std::string> calls;
    // A std::function cannot be compared with another, so the shared pointer is what identifies a
    // listener when it is removed.
    auto first = std::make_shared<const std::function<void()>>([&] { calls.push_back("first"); });
    auto second = std::make_shared<const std::function<void()>>([&] { calls.push_back("second"); });

    EXPECT_FALSE(listenable.isSubscribed());
    listenable.addListener(first);
    listenable.addListener(second);
    listenable.addListener(first);
    EXPECT_TRUE(listenable.isSubscribed());
    wait(user.putAll({{"a", 1}, {"b", 2}}));
    loop.runUntilIdle();
    // One event per key, and a listener added twice is called twice: two events times three
    // registrations make six calls.
    EXPECT_THAT(calls, ElementsAre("first", "second", "first", "first", "second", "first"));

    calls.clear();
    listenable.removeListener(first);
    wait(user.put("a", 3));
    loop.runUntilIdle();
    // Removal takes away one registration, the earliest, so "first" is still called, now after
    // "second".
    EXPECT_THAT(calls, ElementsAre("second", "first"));

    calls.clear();
    listenable.removeListener(second);
    listenable.removeListener(first);
    listenable.removeListener(first);  // absent: nothing happens
    EXPECT_FALSE(listenable.isSubscribed());
    wait(user.put("a", 4));
    loop.runUntilIdle();
    EXPECT_TRUE(calls.empty());

    // Idle again, it can subscribe again.
    listenable.addListener(second);
    wait(user.put("a", 5));
    loop.runUntilIdle();
    EXPECT_THAT(calls, ElementsAre("second"));
}

TEST_F(ListenableTest, EventPendingAtRemovalIsNotDelivered) {
    Box<Value> user = open("user");
    auto listenable = zorv::listenable(user);
    int calls = 0;
    auto listener = std::make_shared<const std::function<void()>>([&] { ++calls; });
    listenable.addListener(listener);
    auto put = user.put("a", 1);
    // The put was issued while the listener was registered, but its event has not been delivered
    // yet. Code that removes its listener must get no late call.
    listenable.removeListener(listener);
    wait(put);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace zorv::testing
