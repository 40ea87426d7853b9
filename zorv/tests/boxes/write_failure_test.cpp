// A file write that fails (a full disk) undoes its change in memory, tells listeners, and does
// not stop the writes behind it.

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <future>

#include "box_test_support.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;

class WriteFailureTest : public StoreTest {
  protected:
    // The next `count` writes to box files fail with ENOSPC.
    void failNextWrites(int count) {
        auto left = std::make_shared<int>(count);
        platform::setFileFaultForTesting(
            [left](const platform::FileOperation& op) -> std::optional<std::error_code> {
                if (op.kind == platform::FileOperation::Kind::Write &&
                    op.file.path().extension() == ".zorv" && *left > 0) {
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

TEST_F(WriteFailureTest, EveryFailedWriteIsToldOnTheStoresStreamAfterMemoryIsRestored) {
    Box<Value> box = open("user");
    wait(box.put("name", "Ann"));
    auto told = std::make_shared<std::vector<std::pair<WriteFailure, Value>>>();
    Subscription subscription =
        zorv->writeFailures().listen([told, box](const WriteFailure& failure) {
            told->emplace_back(failure, box.isOpen() ? box.get("name") : Value());
        });

    failNextWrites(1);
    // Settled before the next write: writes queued together share one file write, and when that
    // fails each is tried again alone, which the one injected failure would let succeed.
    Future<void> fullDisk = box.putAll({{"name", "Bob"}, {"city", "Oslo"}});
    loop.runUntil([&] { return fullDisk.isReady(); });
    wait(box.put(0xFFFFFFFFu, "the last key"));
    box.add("no key left");
    loop.runUntilIdle();
    wait(box.close());
    box.put("name", "Cy");
    loop.runUntilIdle();

    ASSERT_EQ(told->size(), 3u);
    const auto& [fullDiskTold, nameThen] = (*told)[0];
    EXPECT_EQ(fullDiskTold.box, "user");
    EXPECT_THAT(fullDiskTold.keys, ElementsAre("name", "city"));
    EXPECT_EQ(fullDiskTold.reason, std::make_error_code(std::errc::no_space_on_device).message());
    EXPECT_EQ(nameThen, Value("Ann"));
    EXPECT_THROW(std::rethrow_exception(fullDiskTold.error), std::system_error);
    EXPECT_TRUE((*told)[1].first.keys.empty());
    EXPECT_THAT((*told)[1].first.reason, ::testing::HasSubstr("no integer key left"));
    EXPECT_THAT((*told)[2].first.keys, ElementsAre("name"));
    EXPECT_EQ((*told)[2].first.reason, "Box has already been closed.");
}

TEST_F(WriteFailureTest, ARecordThatAFailedWriteDisplacedHoldsItsEntryAgain) {
    Box<Note> box = open<Note>("notes");
    auto kept = std::make_shared<Note>("kept");
    wait(box.put(1, kept));
    failNextWrites(1);
    auto failing = box.put(1, std::make_shared<Note>("lost"));
    EXPECT_FALSE(kept->isInBox());
    loop.runUntil([&] { return failing.isReady(); });
    EXPECT_EQ(box.get(1), kept);
    ASSERT_TRUE(kept->isInBox());
    kept->text = "saved again";
    wait(kept->save());
    restart();
    EXPECT_EQ(open<Note>("notes").get(1)->text, "saved again");
}

TEST_F(WriteFailureTest, MemoryMatchesTheFileWhateverFails) {
    Box<Value> box = open("data");
    for (int key = 0; key < 20; ++key) wait(box.put(key, "initial"));
    // Writes issued back to back, which the worker may join into one file write and, when that
    // fails, writes again one by one. Whatever failed, memory must end as the file says.
    failNextWrites(2);
    std::vector<Future<void>> writes;
    for (int i = 0; i < 30; ++i) {
        writes.push_back(i % 3 == 0 ? box.deleteKey(i % 20)
                                    : box.put(i % 25, "round " + std::to_string(i)));
    }
    for (const auto& write : writes) loop.runUntil([&] { return write.isReady(); });
    const auto failed = std::count_if(writes.begin(), writes.end(),
                                      [](const Future<void>& w) { return w.hasError(); });
    EXPECT_GE(failed, 1);
    platform::setFileFaultForTesting({});
    wait(box.put("after", "the full disk"));

    std::vector<std::pair<Key, Value>> memory;
    for (int key = 0; key < 25; ++key) memory.emplace_back(key, box.get(key));
    restart();
    Box<Value> again = open("data");
    for (const auto& [key, value] : memory) EXPECT_EQ(again.get(key), value) << key.toString();
    EXPECT_EQ(again.get("after"), Value("the full disk"));
}

// Writes queued together are joined into one file write; when that write fails, each must still
// get its own outcome.
struct JoinedFailure {
    const char* name;
    std::string firstValue;
    // Whether a write of `op` to the data box fails; `sizeBefore` is the file's size before the
    // two writes.
    bool (*fails)(const platform::FileOperation& op, std::uint64_t sizeBefore);
};

class JoinedWriteFailureTest : public StoreTest,
                               public ::testing::WithParamInterface<JoinedFailure> {};

TEST_P(JoinedWriteFailureTest, OnlyTheWriteThatCannotBeWrittenFails) {
    const JoinedFailure& failure = GetParam();
    Box<Value> gate = open("gate");
    Box<Value> box = open("data");
    wait(box.put("kept", "before"));
    const std::uint64_t sizeBefore = fileSize("data.zorv");

    // The worker is held inside a write to the gate box until both writes are queued, so that it
    // takes them together.
    auto held = std::make_shared<std::promise<void>>();
    auto release = std::make_shared<std::promise<void>>();
    auto dataWrites = std::make_shared<std::atomic<int>>(0);
    platform::setFileFaultForTesting(
        [held, released = release->get_future().share(), dataWrites, &failure,
         sizeBefore](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.kind != platform::FileOperation::Kind::Write) return std::nullopt;
            if (op.file.path().filename() == "gate.zorv") {
                held->set_value();
                released.wait();
                return std::nullopt;
            }
            ++*dataWrites;
            if (failure.fails(op, sizeBefore)) {
                return std::make_error_code(std::errc::file_too_large);
            }
            return std::nullopt;
        });
    auto holding = gate.put("hold", "the worker");
    held->get_future().wait();
    auto first = box.put("first", failure.firstValue);
    auto second = box.put("second", "fits");
    release->set_value();
    loop.runUntil([&] { return holding.isReady() && first.isReady() && second.isReady(); });

    EXPECT_TRUE(first.hasError());
    EXPECT_FALSE(second.hasError());
    // One joined write, then each batch alone.
    EXPECT_EQ(*dataWrites, 3);
    EXPECT_EQ(box.get("first"), Value());
    EXPECT_EQ(box.get("second"), Value("fits"));
    platform::setFileFaultForTesting({});
    restart();
    Box<Value> again = open("data");
    EXPECT_EQ(again.get("kept"), Value("before"));
    EXPECT_FALSE(again.containsKey("first"));
    EXPECT_EQ(again.get("second"), Value("fits"));
}

INSTANTIATE_TEST_SUITE_P(
    WriteFailure, JoinedWriteFailureTest,
    ::testing::Values(
        // A failure injected into the first write only (its bytes name it).
        JoinedFailure{"FirstWriteFails", "doomed",
                      [](const platform::FileOperation& op, std::uint64_t) {
                          const std::string_view doomed = "doomed";
                          return std::search(op.bytes.begin(), op.bytes.end(), doomed.begin(),
                                             doomed.end()) != op.bytes.end();
                      }},
        // A file-size limit that a large value cannot fit under, and a small one can.
        JoinedFailure{"LargeValuePastASizeLimit", std::string(5000, 'x'),
                      [](const platform::FileOperation& op, std::uint64_t sizeBefore) {
                          return op.file.length() + op.bytes.size() > sizeBefore + 1000;
                      }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zorv::testing
