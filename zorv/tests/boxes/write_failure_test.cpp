// A file write that fails (a full disk) undoes its change in memory, tells listeners, and does
// not stop the writes behind it.

#include <gmock/gmock.h>

#include "box_test_support.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;

class WriteFailureTest : public StoreTest {
protected:
    // The next `count` writes to box files fail with ENOSPC.
    void failNextWrites(int count) {
        auto left = std::make_shared<int>(count);
        platform::setWriteFaultForTesting(
            [left](const std::filesystem::path& path) -> std::optional<std::error_code> {
                if (path.extension() == ".zorv" && *left > 0) {
                    --*left;
                    return std::make_error_code(std::errc::no_space_on_device);
                }
                return std::nullopt;
            });
    }
    // Records every event of `box` into `events`.
    void record(Box<Value>& box, std::shared_ptr<std::vector<BoxEvent>> events) {
        subscriptions_.push_back(
            box.watch().listen([events](const BoxEvent& event) { events->push_back(event); }));
    }
    static void expectFullDisk(const Future<void>& write) {
        ASSERT_TRUE(write.hasError());
        try {
            write.get();
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::no_space_on_device);
        }
    }

private:
    std::vector<Subscription> subscriptions_;
};

TEST_F(WriteFailureTest, FailedOverwriteRestoresTheOldValueAndTheNextWriteLands) {
    Box<Value> box = open("user");
    wait(box.put("name", "Ann"));
    auto events = std::make_shared<std::vector<BoxEvent>>();
    record(box, events);

    failNextWrites(1);
    auto failing = box.put("name", "Bob");
    EXPECT_EQ(box.get("name"), Value("Bob"));
    loop.runUntil([&] { return failing.isReady(); });
    expectFullDisk(failing);
    EXPECT_EQ(box.get("name"), Value("Ann"));

    wait(box.put("city", "Oslo"));
    loop.runUntilIdle();
    EXPECT_THAT(*events, ElementsAre(BoxEvent{"name", "Bob"}, BoxEvent{"name", "Ann"},
                                     BoxEvent{"city", "Oslo"}));
    restart();
    Box<Value> again = open("user");
    EXPECT_EQ(again.get("name"), Value("Ann"));
    EXPECT_EQ(again.get("city"), Value("Oslo"));
    EXPECT_EQ(frameCount("user.zorv"), 2u);
}

TEST_F(WriteFailureTest, FailedWriteOfANewKeyRemovesItAgain) {
    Box<Value> box = open("user");
    auto events = std::make_shared<std::vector<BoxEvent>>();
    record(box, events);
    failNextWrites(1);
    auto failing = box.add("first");
    loop.runUntil([&] { return failing.isReady(); });
    EXPECT_TRUE(failing.hasError());
    loop.runUntilIdle();
    EXPECT_EQ(box.length(), 0u);
    EXPECT_THAT(*events, ElementsAre(BoxEvent{0, "first"}, BoxEvent{0, Value()}));
    // The key stays taken.
    EXPECT_EQ(wait(box.add("second")), 1);
}

TEST_F(WriteFailureTest, MemoryMatchesTheFileWhateverFails) {
    Box<Value> box = open("data");
    for (int key = 0; key < 20; ++key) wait(box.put(key, "initial"));
    // Writes issued back to back; the worker may join neighbours into one write, so one
    // failure can fail several of them. Whatever failed, memory must end as the file says.
    failNextWrites(2);
    std::vector<Future<void>> writes;
    for (int i = 0; i < 30; ++i) {
        writes.push_back(i % 3 == 0 ? box.deleteKey(i % 20)
                                    : box.put(i % 25, "round " + std::to_string(i)));
    }
    for (const auto& write : writes) loop.runUntil([&] { return write.isReady(); });
    const auto failed = std::count_if(writes.begin(), writes.end(),
                                      [](const Future<void>& w) { return w.hasError(); });
    EXPECT_GE(failed, 2);
    platform::setWriteFaultForTesting({});
    wait(box.put("after", "the full disk"));

    std::vector<std::pair<Key, Value>> memory;
    for (int key = 0; key < 25; ++key) memory.emplace_back(key, box.get(key));
    restart();
    Box<Value> again = open("data");
    for (const auto& [key, value] : memory) EXPECT_EQ(again.get(key), value) << key.toString();
    EXPECT_EQ(again.get("after"), Value("the full disk"));
}

}  // namespace
}  // namespace zorv::testing
