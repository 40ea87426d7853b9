// When boxes compact, and what a compaction leaves in the file while writes go on around it.

#include <gmock/gmock.h>

#include "box/box_base_impl.h"
#include "box/default_compaction_strategy.h"
#include "box_test_support.h"

namespace zorv::testing {
namespace {

// Checks when a box rewrites its file without the obsolete frames, and that file and memory still
// agree when other writes wait around that rewrite or the disk fails. Tests fill a box through
// boxWithKeys, overwrite or delete keys, and compare the frame count and deletedCount with numbers
// worked out by hand. Comparing reloaded with inMemory then shows that the file alone gives back
// the same entries in the same order. Writes must be waited for before that comparison, because
// reloaded sees only what has reached the file.
class CompactionTest : public StoreTest {
  protected:
    static const Keystore& keystoreOf(const Box<Value>& box) {
        // The cast is to a reference, so a box with another implementation behind it throws
        // std::bad_cast here instead of giving a null to follow.
        return dynamic_cast<const BoxBaseImpl&>(*box.base()).keystore();
    }
    // Each key is written once, so the file starts with exactly `keys` frames and no obsolete one.
    // The frame counts in the tests build on that.
    Box<Value> boxWithKeys(int keys) {
        Box<Value> box = open("data");
        for (int key = 0; key < keys; ++key) box.put(key, "initial");
        wait(zorv->flush());
        loop.runUntilIdle();
        return box;
    }
    // The box as a fresh store reads it from the file.
    std::vector<std::pair<Key, Value>> reloaded(const std::string& name) {
        std::vector<std::pair<Key, Value>> entries;
        ZorvImpl reader;
        reader.init(dir / "copy", loop);
        std::filesystem::create_directories(dir / "copy");
        // The second store opens a copy in a folder of its own, because the original is still held
        // open by the store under test.
        std::filesystem::copy_file(file(name + ".zorv"), dir / "copy" / (name + ".zorv"));
        Box<Value> copy = waitFor(loop, reader.openBox<Value>(name));
        for (std::size_t i = 0; i < copy.length(); ++i) {
            entries.emplace_back(keystoreOf(copy).getAt(i).key, copy.getAt(i));
        }
        waitFor(loop, copy.close());
        std::filesystem::remove_all(dir / "copy");
        return entries;
    }
    // Lists the entries by position, as reloaded does, so that comparing the two also compares
    // their order.
    std::vector<std::pair<Key, Value>> inMemory(const Box<Value>& box) {
        std::vector<std::pair<Key, Value>> entries;
        for (std::size_t i = 0; i < box.length(); ++i) {
            entries.emplace_back(keystoreOf(box).getAt(i).key, box.getAt(i));
        }
        return entries;
    }
};

TEST(CompactionStrategyTest, NeedsMoreThanSixtyObsoleteFramesAndMoreThanFifteenPercent) {
    struct Case {
        std::int64_t entries, deleted;
        bool compacts;
    };
    // Both limits are exclusive. 75 of 500 is exactly 15 percent and does not compact, 76 is 15.2
    // percent and does; with 10 entries the share is far exceeded, so 60 against 61 decides. Zero
    // entries must work too, since a box can be emptied by deletions.
    for (const Case& c :
         {Case{500, 75, false}, Case{500, 76, true}, Case{10, 60, false}, Case{10, 61, true},
          Case{0, 61, true}, Case{0, 60, false}, Case{1000, 150, false}, Case{1000, 151, true}}) {
        EXPECT_EQ(defaultCompactionStrategy(c.entries, c.deleted), c.compacts)
            << c.entries << " entries, " << c.deleted << " deleted";
    }
}

struct Threshold {
    int keys;
    int overwrites;
    bool compacts;
};

class CompactionThresholdTest : public CompactionTest,
                                public ::testing::WithParamInterface<Threshold> {};

TEST_P(CompactionThresholdTest, OverwritesCompactExactlyAtTheThreshold) {
    const Threshold& t = GetParam();
    Box<Value> box = boxWithKeys(t.keys);
    ASSERT_EQ(keystoreOf(box).deletedCount(), 0);
    // Waiting for each write lets the threshold be judged after every single overwrite. With 10
    // keys the index wraps, so 61 overwrites go six times round the keys and once more to key 0.
    for (int i = 0; i < t.overwrites; ++i)
        wait(box.put(i % t.keys, "overwrite " + std::to_string(i)));
    if (t.compacts) {
        EXPECT_EQ(frameCount("data.zorv"), static_cast<std::size_t>(t.keys));
        EXPECT_EQ(keystoreOf(box).deletedCount(), 0);
    } else {
        // Without a compaction every overwrite adds a frame and leaves one obsolete: 10 keys and
        // 60 overwrites give 70 frames, 60 of them obsolete.
        EXPECT_EQ(frameCount("data.zorv"), static_cast<std::size_t>(t.keys + t.overwrites));
        EXPECT_EQ(keystoreOf(box).deletedCount(), t.overwrites);
    }
    EXPECT_EQ(reloaded("data"), inMemory(box));
}

INSTANTIATE_TEST_SUITE_P(Compaction, CompactionThresholdTest,
                         ::testing::Values(Threshold{500, 75, false}, Threshold{500, 76, true},
                                           Threshold{10, 60, false}, Threshold{10, 61, true}));

TEST_F(CompactionTest, WritesIssuedTogetherCompactToTheSameState) {
    Box<Value> box = boxWithKeys(500);
    std::vector<Future<void>> writes;
    // All 76 writes are issued before the first wait, so the threshold is crossed while writes are
    // still under way. The file must end at 500 frames, not 576.
    for (int i = 0; i < 76; ++i) writes.push_back(box.put(i, "overwrite"));
    for (const auto& write : writes) wait(write);
    EXPECT_EQ(frameCount("data.zorv"), 500u);
    EXPECT_EQ(keystoreOf(box).deletedCount(), 0);
    EXPECT_EQ(reloaded("data"), inMemory(box));
}

TEST_F(CompactionTest, DeletingEveryKeyLeavesAnEmptyFile) {
    Box<Value> box = boxWithKeys(61);
    // After 60 deletions the count is 60, which is not over the limit, and one entry is left. The
    // 61st deletion brings the count to 61 with no entries, the {0, 61} case of the strategy.
    for (int key = 0; key < 60; ++key) wait(box.deleteKey(key));
    EXPECT_GT(fileSize("data.zorv"), 0u);
    wait(box.deleteKey(60));
    EXPECT_EQ(box.length(), 0u);
    EXPECT_EQ(fileSize("data.zorv"), 0u);
    EXPECT_EQ(keystoreOf(box).deletedCount(), 0);
}

TEST_F(CompactionTest, WritesQueuedBehindACompactionLandInTheNewFile) {
    Box<Value> box = boxWithKeys(10);
    // Leaves one obsolete frame, so the compaction has something to drop: 11 frames become 10.
    wait(box.put(3, "changed"));
    auto compaction = box.compact();
    auto later = box.putAll({{3, "changed again"}, {"late", "arrival"}});
    auto deletion = box.deleteKey(4);
    wait(compaction);
    wait(later);
    wait(deletion);
    // The compaction leaves 10 frames, then putAll appends two and the deletion one. A write that
    // went to the old file would be missing from the 13, and a compaction run after the writes
    // would leave only 10.
    EXPECT_EQ(frameCount("data.zorv"), 10u + 3u);
    EXPECT_EQ(reloaded("data"), inMemory(box));
    EXPECT_EQ(box.get(3), Value("changed again"));
    EXPECT_FALSE(std::filesystem::exists(file("data.zorvc")));
}

TEST_F(CompactionTest, CompactionCopiesTheFileNotTheNewerMemory) {
    Box<Value> box = boxWithKeys(10);
    wait(box.put(3, "on disk"));
    // The next write to the box file fails; the compaction file is not affected.
    auto failures = std::make_shared<int>(1);
    // The counter is shared through a pointer because the lambda's own captures are const. It is
    // touched only for ".zorv" files: the first such operation fails, later ones pass.
    platform::setFileFaultForTesting(
        [failures](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.file.path().extension() == ".zorv" && (*failures)-- > 0) {
                return std::make_error_code(std::errc::no_space_on_device);
            }
            return std::nullopt;
        });
    // Memory shows "never written" at once and returns to "on disk" when the write fails. The
    // compaction is requested in between, so a copy taken from memory could put a value in the
    // file that was never stored.
    auto failing = box.put(3, "never written");
    auto compaction = box.compact();
    EXPECT_THROW(wait(failing), std::system_error);
    wait(compaction);
    EXPECT_EQ(box.get(3), Value("on disk"));
    EXPECT_EQ(frameCount("data.zorv"), 10u);
    EXPECT_EQ(reloaded("data"), inMemory(box));
}

// A compaction that fails: the write that set it off is in the file all the same and reports
// success, the failure is told on the console and by an explicit compact(), and the next due
// point tries again.
TEST_F(CompactionTest, FailedCompactionKeepsTheWriteAndIsTriedAgain) {
    Box<Value> box = boxWithKeys(10);
    platform::setFileFaultForTesting(
        [](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.file.path().extension() == ".zorvc") {
                return std::make_error_code(std::errc::no_space_on_device);
            }
            return std::nullopt;
        });
    ConsoleCapture console;
    // Sixty obsolete frames are still within the limit, so no compaction has been tried and the
    // console is empty up to here.
    for (int i = 0; i < 60; ++i) wait(box.put(i % 10, "overwrite " + std::to_string(i)));
    // The 61st overwrite is due to compact.
    EXPECT_NO_THROW(wait(box.put(0, "due")));
    EXPECT_EQ(frameCount("data.zorv"), 10u + 61u);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_THAT(console.lines[0], ::testing::StartsWith("Could not compact box \"data\": "));
    EXPECT_FALSE(std::filesystem::exists(file("data.zorvc")));

    // Two calls while one compaction is queued share its outcome.
    auto explicitCall = box.compact();
    auto sameCompaction = box.compact();
    EXPECT_THROW(wait(explicitCall), std::system_error);
    EXPECT_THROW(wait(sameCompaction), std::system_error);
    // Two explicit calls add only one line to the earlier one, which shows that a single attempt
    // was made for both.
    EXPECT_EQ(console.lines.size(), 2u);

    platform::setFileFaultForTesting({});
    // The failed attempts left the 61 obsolete frames counted, so this one overwrite is over the
    // limit again and compacts 72 frames down to 10.
    wait(box.put(1, "after the full disk"));
    EXPECT_EQ(frameCount("data.zorv"), 10u);
    EXPECT_EQ(keystoreOf(box).deletedCount(), 0);
    EXPECT_EQ(reloaded("data"), inMemory(box));
}

// The new file must be on the device before it replaces the old one: when it cannot be synced,
// the box file stays as it was, byte for byte.
TEST_F(CompactionTest, CompactionFileThatCannotBeSyncedNeverReplacesTheBoxFile) {
    Box<Value> box = boxWithKeys(10);
    // Twenty obsolete frames give compact() work to do but stay below the limit, so no automatic
    // compaction changes the file before its bytes are taken.
    for (int i = 0; i < 20; ++i) wait(box.put(i % 10, "overwrite " + std::to_string(i)));
    const auto before = platform::readWholeFile(file("data.zorv"));
    platform::setFileFaultForTesting(
        [](const platform::FileOperation& op) -> std::optional<std::error_code> {
            // Only the sync fails. The compaction file can be written in full, so the test reaches
            // the last step before the replacement.
            if (op.kind == platform::FileOperation::Kind::Sync &&
                op.file.path().extension() == ".zorvc") {
                return std::make_error_code(std::errc::io_error);
            }
            return std::nullopt;
        });
    ConsoleCapture console;
    EXPECT_THROW(wait(box.compact()), std::system_error);
    EXPECT_EQ(platform::readWholeFile(file("data.zorv")), before);
    EXPECT_FALSE(std::filesystem::exists(file("data.zorvc")));
    platform::setFileFaultForTesting({});
    // The box must go on writing to its old file after the failed compaction.
    wait(box.put("still", "writable"));
    EXPECT_EQ(reloaded("data"), inMemory(box));
}

}  // namespace
}  // namespace zorv::testing
