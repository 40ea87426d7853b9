/*
 * Exercises the keystore through a fixture that listens to its change events: single inserts,
 * batches opened by beginTransaction and then committed or cancelled, and the link between a
 * record and its box. Events pass through the run loop, so a test sees them only after drainEvents
 * has run it. commitTransaction and cancelTransaction take no argument and act on the oldest open
 * batch, so the order of calls decides which batch is meant.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fake_box.h"
#include "zorv/zorv_error.h"

namespace zorv {
namespace {

using testing::FakeBox;
using testing::Note;

class KeystoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        box = FakeBox::create(loop);
        subscription =
            keystore().watch().listen([this](const BoxEvent& e) { events.push_back(e); });
    }
    Keystore& keystore() { return *box->keystore; }
    // Runs the loop, then swaps the collected events for an empty vector, so each call returns
    // just what arrived since the previous drain.
    std::vector<BoxEvent> drainEvents() {
        loop.runUntilIdle();
        return std::exchange(events, {});
    }
    // Maps a missing frame to a marker string, so that an absent key differs from a key holding a
    // default Value.
    Value valueOf(const Key& key) {
        const Frame* frame = keystore().get(key);
        return frame ? frame->value : Value("<absent>");
    }

    // Declared first and therefore destroyed last, because the box keeps a reference to it.
    RunLoop loop;
    std::shared_ptr<FakeBox> box;
    Subscription subscription;
    std::vector<BoxEvent> events;
};

TEST_F(KeystoreTest, AutoIncrementFollowsHighestIntegerKey) {
    EXPECT_EQ(keystore().autoIncrement(), 0);
    keystore().insert(Frame(4, "a"), false);
    keystore().insert(Frame(9, "b"), false);
    keystore().insert(Frame("zz", "c"), false);
    // The highest integer key is 9, so the next is 10; the string key plays no part. Each call
    // uses up its number even if nothing is inserted, hence 11 afterwards.
    EXPECT_EQ(keystore().autoIncrement(), 10);
    EXPECT_EQ(keystore().autoIncrement(), 11);
}

TEST_F(KeystoreTest, DisplacedFramesAreCountedAndAbsentDeletionsIgnored) {
    keystore().insert(Frame(1, "a"));
    keystore().insert(Frame(1, "b"));
    keystore().insert(Frame(1, "c"));
    // The second and third writes displace "a" and "b", which makes 2. Deleting the absent key 7
    // adds nothing, and deleting key 1 displaces "c", which makes 3.
    EXPECT_EQ(keystore().deletedCount(), 2);
    EXPECT_FALSE(keystore().insert(Frame::deletion(7)).has_value());
    EXPECT_EQ(keystore().deletedCount(), 2);
    keystore().insert(Frame::deletion(1));
    EXPECT_EQ(keystore().deletedCount(), 3);
    keystore().resetDeletedEntries();
    EXPECT_EQ(keystore().deletedCount(), 0);

    // A deletion is reported as an event with a default Value. Key 7 was never present, so its
    // deletion leaves no event.
    const std::vector<BoxEvent> expected{{1, "a"}, {1, "b"}, {1, "c"}, {1, Value()}};
    EXPECT_EQ(drainEvents(), expected);
}

TEST_F(KeystoreTest, EventsArriveOnlyAfterTheCallReturns) {
    EXPECT_TRUE(keystore().beginTransaction({Frame("name", "Zed")}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(drainEvents(), (std::vector<BoxEvent>{{"name", "Zed"}}));
    // Deleting an absent key or passing no frames changes nothing, so no batch is opened. The
    // count below stays at 1 for the batch with "name".
    EXPECT_FALSE(keystore().beginTransaction({Frame::deletion("other")}));
    EXPECT_FALSE(keystore().beginTransaction({}));
    EXPECT_EQ(keystore().openTransactionCount(), 1u);
    EXPECT_TRUE(drainEvents().empty());
}

TEST_F(KeystoreTest, CancelRestoresReplacedValueAndRemovesNewKey) {
    keystore().insert(Frame(1, "old"), false);
    ASSERT_TRUE(keystore().beginTransaction({Frame(1, "new"), Frame(2, "fresh")}));
    drainEvents();
    keystore().cancelTransaction();
    EXPECT_EQ(valueOf(1), Value("old"));
    EXPECT_EQ(valueOf(2), Value("<absent>"));
    // Cancelling is announced too: key 1 reports its restored value and key 2, which the batch had
    // created, reports a deletion.
    EXPECT_EQ(drainEvents(), (std::vector<BoxEvent>{{1, "old"}, {2, Value()}}));
    EXPECT_EQ(keystore().openTransactionCount(), 0u);
}

// Two open batches on one key: cancelling the older keeps the newer value and hands the oldest
// frame on, so that cancelling the newer afterwards restores it.
TEST_F(KeystoreTest, CancelHandsReplacedFrameToLaterTransaction) {
    keystore().insert(Frame("k", "F0"), false);
    ASSERT_TRUE(keystore().beginTransaction({Frame("k", "F1")}));
    ASSERT_TRUE(keystore().beginTransaction({Frame("k", "F2")}));
    drainEvents();

    // Cancels the F1 batch. The visible value is already F2, so nothing changes for listeners and
    // no event is sent, while F0 passes to the second batch as the frame to restore.
    keystore().cancelTransaction();
    EXPECT_EQ(valueOf("k"), Value("F2"));
    EXPECT_TRUE(drainEvents().empty());

    keystore().cancelTransaction();
    EXPECT_EQ(valueOf("k"), Value("F0"));
    EXPECT_EQ(drainEvents(), (std::vector<BoxEvent>{{"k", "F0"}}));
}

TEST_F(KeystoreTest, CancelOfNewKeyKeepsItWhileLaterTransactionStillWritesIt) {
    ASSERT_TRUE(keystore().beginTransaction({Frame(5, "first")}));
    ASSERT_TRUE(keystore().beginTransaction({Frame(5, "second")}));
    ASSERT_TRUE(keystore().beginTransaction({Frame(6, "other")}));
    keystore().cancelTransaction();
    // The second batch now counts as the one that created the key.
    EXPECT_EQ(valueOf(5), Value("second"));
    // Commits the second batch, which makes key 5 permanent. The third batch is now the oldest, so
    // the cancel that follows removes only key 6.
    keystore().commitTransaction();
    keystore().cancelTransaction();
    EXPECT_EQ(valueOf(5), Value("second"));
    EXPECT_EQ(valueOf(6), Value("<absent>"));
}

TEST_F(KeystoreTest, CancelOfLaterTransactionAfterEarlierCancelRemovesNewKey) {
    ASSERT_TRUE(keystore().beginTransaction({Frame(5, "first")}));
    ASSERT_TRUE(keystore().beginTransaction({Frame(5, "second")}));
    keystore().cancelTransaction();
    // The second batch took over as creator of key 5 and has no earlier frame to restore, so
    // cancelling it removes the key altogether.
    keystore().cancelTransaction();
    EXPECT_EQ(valueOf(5), Value("<absent>"));
    EXPECT_EQ(keystore().length(), 0u);
}

TEST_F(KeystoreTest, CancelOfDeletionRestoresEntry) {
    keystore().insert(Frame("gone", 42), false);
    ASSERT_TRUE(keystore().beginTransaction({Frame::deletion("gone")}));
    // A deletion takes effect as soon as the batch begins, not at commit.
    EXPECT_EQ(valueOf("gone"), Value("<absent>"));
    keystore().cancelTransaction();
    EXPECT_EQ(valueOf("gone"), Value(42));
}

TEST_F(KeystoreTest, RecordsAreLinkedToTheirBoxAndKey) {
    auto note = std::make_shared<Note>("hello");
    keystore().insert(Frame(3, note));
    EXPECT_EQ(note->box(), box);
    EXPECT_EQ(*note->key(), Key(3));

    // The same object saved again under its own key keeps its link.
    keystore().insert(Frame(3, note));
    EXPECT_TRUE(note->isInBox());
    // The rewrite still displaces one frame, although both frames hold the same object.
    EXPECT_EQ(keystore().deletedCount(), 1);

    // Another object under the key displaces it.
    keystore().insert(Frame(3, std::make_shared<Note>("other")));
    EXPECT_FALSE(note->isInBox());
    EXPECT_FALSE(note->key().has_value());
}

TEST_F(KeystoreTest, DeletingARecordDisposesIt) {
    // The test keeps its own shared_ptr, so the record can still be inspected after the keystore
    // has dropped it.
    auto note = std::make_shared<Note>("bye");
    keystore().insert(Frame(1, note));
    keystore().insert(Frame::deletion(1));
    EXPECT_FALSE(note->isInBox());
    EXPECT_THROW(note->save(), ZorvError);
}

TEST_F(KeystoreTest, ARecordCannotLiveUnderTwoKeysOrInTwoBoxes) {
    auto note = std::make_shared<Note>("one");
    keystore().insert(Frame(1, note));
    // Caught by hand so that the message can be compared; FAIL covers the case where nothing is
    // thrown.
    try {
        keystore().insert(Frame(2, note));
        FAIL() << "expected ZorvError";
    } catch (const ZorvError& e) {
        EXPECT_EQ(e.message(),
                  "The same instance of an ZorvObject cannot be stored with two different keys "
                  "(\"1\" and \"2\").");
    }
    // The rejected insert must leave no entry under the second key.
    EXPECT_EQ(keystore().get(2), nullptr);

    auto other = FakeBox::create(loop, "other");
    try {
        other->keystore->insert(Frame(1, note));
        FAIL() << "expected ZorvError";
    } catch (const ZorvError& e) {
        EXPECT_EQ(e.message(),
                  "The same instance of an ZorvObject cannot be stored in two different boxes.");
    }
    EXPECT_FALSE(other->keystore->beginTransaction({}));
    EXPECT_EQ(other->keystore->openTransactionCount(), 0u);
}

TEST_F(KeystoreTest, SaveAndDeleteGoThroughTheRecordsBox) {
    auto note = std::make_shared<Note>("draft");
    // A record that is in no box has nowhere to save to, so this throws until the insert below
    // links it.
    EXPECT_THROW(note->save(), ZorvError);
    keystore().insert(Frame(8, note));
    note->text = "final";
    note->save();
    EXPECT_EQ(valueOf(8).as<Note>()->text, "final");
    // The fake box commits within the call, so the removal can be checked without running the
    // loop.
    note->deleteFromBox();
    EXPECT_EQ(keystore().get(8), nullptr);
    EXPECT_FALSE(note->isInBox());
}

}  // namespace
}  // namespace zorv
