// Record lists: resolving keys in their box, dropping displaced records, link counting.

#include <gmock/gmock.h>

#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"
#include "box_test_support.h"
#include "object/zorv_list_impl.h"
#include "object/zorv_object_internal.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;

// Checks lists that refer to records of a box by key. A list made by listOf knows only a box name
// and keys; the first access looks the records up, and from then on it holds the objects
// themselves and drops those displaced from the box. The fixture stores notes under keys 1 to 3,
// and the tests change the box or the list and compare the texts, keys and links that remain.
class RecordListTest : public StoreTest {
  protected:
    RecordListTest() {
        notes = open<Note>("notes");
        for (int key = 1; key <= 3; ++key) {
            wait(notes.put(key, std::make_shared<Note>("note " + std::to_string(key))));
        }
    }
    // Nothing is looked up here, so the box may be closed or a key absent when the list is made.
    std::shared_ptr<ZorvListImpl> listOf(std::vector<Key> keys, std::string box = "notes") {
        return std::make_shared<ZorvListImpl>(std::move(box), std::move(keys), *zorv);
    }
    static std::vector<std::string> textsOf(ZorvListImpl& list) {
        std::vector<std::string> texts;
        // The cast is unchecked, so the list must hold nothing but notes.
        for (const auto& record : list) texts.push_back(static_cast<Note&>(*record).text);
        return texts;
    }

    // Holds no box until the constructor body opens the real one.
    Box<Note> notes{nullptr};
};

TEST_F(RecordListTest, ResolvesPresentKeysAndWritesThemBack) {
    wait(notes.deleteKey(2));
    auto list = listOf({1, 2, 3});
    EXPECT_THAT(textsOf(*list), ElementsAre("note 1", "note 3"));
    // The absent key 2 is skipped when the list is resolved, so it is not written back either. Two
    // records remain, which puts index 2 past the end.
    EXPECT_THAT(list->keysForWriting(), ElementsAre(Key(1), Key(3)));
    EXPECT_EQ(list->first(), notes.get(1));
    EXPECT_EQ(list->last(), notes.get(3));
    EXPECT_TRUE(list->contains(notes.get(3)));
    EXPECT_THROW((*list)[2], IndexError);
}

TEST_F(RecordListTest, DisplacedRecordsDropOutAtTheNextAccess) {
    auto list = listOf({1, 2, 3});
    // Resolves the list before anything is deleted. Otherwise key 1 would merely be absent at the
    // first lookup, and no record would be displaced.
    ASSERT_EQ(list->length(), 3u);
    wait(notes.deleteKey(1));
    EXPECT_THAT(textsOf(*list), ElementsAre("note 2", "note 3"));
    // Overwriting with another object displaces the old record too.
    wait(notes.put(2, std::make_shared<Note>("replacement")));
    // Key 2 is still in the box, but the list held the old object and does not pick up its
    // replacement.
    EXPECT_THAT(textsOf(*list), ElementsAre("note 3"));
    // Saving the same object again does not.
    wait(notes.get(3)->save());
    EXPECT_THAT(textsOf(*list), ElementsAre("note 3"));
}

TEST_F(RecordListTest, ReplacingKeepsTheLinkCountsRight) {
    // Note 1 starts with two links to the list and note 2 with one. A record counts as linked
    // until its last link is gone.
    auto list = listOf({1, 1, 2});
    auto first = notes.get(1);
    auto second = notes.get(2);
    ASSERT_EQ(list->length(), 3u);
    list->set(0, first);  // one link added, one removed: still held twice
    list->set(2, first);  // note 2 is no longer held
    EXPECT_THAT(textsOf(*list), ElementsAre("note 1", "note 1", "note 1"));
    EXPECT_FALSE(ZorvObjectInternal::isLinkedTo(*second, list));

    // Note 1 goes from three links to two and then to none, so only the second call unlinks it.
    list->setLength(2);
    list->setLength(0);
    EXPECT_FALSE(ZorvObjectInternal::isLinkedTo(*first, list));
    // A list can be cut short but not lengthened this way, as there is no record to fill the new
    // place.
    EXPECT_THROW(list->setLength(1), IndexError);
}

TEST_F(RecordListTest, RefusesRecordsOfOtherBoxes) {
    Box<Note> others = open<Note>("others");
    // Key 1 exists in "notes" as well, so the refusal has to go by the record's box and not by its
    // key.
    wait(others.put(1, std::make_shared<Note>("elsewhere")));
    auto list = listOf({1});
    const std::string refusal = "ZorvObjects needs to be in the box \"notes\".";
    EXPECT_EQ(zorvErrorOf([&] { list->add(others.get(1)); }), refusal);
    EXPECT_EQ(zorvErrorOf([&] { list->add(std::make_shared<Note>("in no box")); }), refusal);
    EXPECT_EQ(zorvErrorOf([&] { list->set(0, others.get(1)); }), refusal);
    EXPECT_THAT(textsOf(*list), ElementsAre("note 1"));
    list->add(notes.get(2));
    EXPECT_THAT(list->keysForWriting(), ElementsAre(Key(1), Key(2)));
}

TEST_F(RecordListTest, NeedsItsBoxOpen) {
    auto early = listOf({1}, "later");
    EXPECT_EQ(zorvErrorOf([&] { early->length(); }),
              "To use this list, you have to open the box \"later\" first.");

    auto resolvedOnce = listOf({1});
    auto unresolved = listOf({1});
    // This list gets its records while the box is open and can still give its length after the
    // close. `unresolved` is left untouched, so it first looks for the box when it is already
    // closed.
    resolvedOnce->length();
    auto cached = listOf({1});
    EXPECT_EQ(zorvErrorOf([&] { cached->add(std::make_shared<Note>("x")); }),
              "ZorvObjects needs to be in the box \"notes\".");  // finds and caches the box
    wait(notes.close());
    EXPECT_EQ(resolvedOnce->length(), 1u);
    EXPECT_EQ(zorvErrorOf([&] { unresolved->length(); }),
              "To use this list, you have to open the box \"notes\" first.");
    EXPECT_EQ(zorvErrorOf([&] { cached->length(); }), "Box has already been closed.");
}

TEST_F(RecordListTest, TravelsThroughABoxFileAsNameAndKeys) {
    Box<Value> lists = open("lists");
    // The keys are in descending order, so the check at the end also shows that the list's own
    // order is kept.
    wait(lists.put("favourites", Value(std::shared_ptr<ZorvList>(listOf({3, 1})))));
    restart();
    // After the restart the fixture's `notes` belongs to the earlier store, so the box is opened
    // anew.
    Box<Note> reopenedNotes = open<Note>("notes");
    Box<Value> reopened = open("lists");
    auto read = std::dynamic_pointer_cast<ZorvListImpl>(reopened.get("favourites").asRecordList());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->boxName(), "notes");
    EXPECT_THAT(read->keys(), ElementsAre(Key(3), Key(1)));
}

}  // namespace
}  // namespace zorv::testing
