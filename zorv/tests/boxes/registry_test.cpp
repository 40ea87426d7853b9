// Opening, looking up, type-checking and closing boxes; the box operations and their errors.

#include <gmock/gmock.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "box_test_support.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;

using RegistryTest = StoreTest;

TEST_F(RegistryTest, NamesAreLowerCasedForLookupAndFiles) {
    Box<Value> opened = open("Tags");
    EXPECT_EQ(opened.name(), "tags");
    EXPECT_TRUE(zorv->isBoxOpen("TAGS"));
    // Handles compare equal when they stand for the same open box. The test of closed boxes below
    // shows that a shared name is not enough.
    EXPECT_EQ(zorv->box<Value>("tags"), opened);
    EXPECT_EQ(open("tAgS"), opened);
    // ElementsAre checks count and order too, so one more file, such as a second one spelled
    // "Tags.zorv", would fail here. The lock is listed because the box is still open.
    EXPECT_THAT(fileNames(), ElementsAre("tags.lock", "tags.zorv"));
}

TEST_F(RegistryTest, NamesAreLowerCasedInEveryScript) {
    // Lower-casing only A to Z would turn this into "Äpfel", and the lookups below would then miss
    // the box.
    Box<Value> opened = open("ÄPFEL");
    EXPECT_EQ(opened.name(), "äpfel");
    EXPECT_EQ(open("äpfel"), opened);
    EXPECT_TRUE(zorv->isBoxOpen("ÄpFeL"));
    EXPECT_THAT(fileNames(), ElementsAre("äpfel.lock", "äpfel.zorv"));
}

// The folder's name travels as a path, never as text in a local code page.
TEST_F(RegistryTest, FolderWhoseNameIsNotAscii) {
    const std::string name = "Zéphron 日本";
    {
        // The scope ends this store before the folder is inspected. The close also gives up the
        // lock, which the second store needs for the same box.
        ZorvImpl store;
        store.init(dir / platform::pathFromUtf8(name), loop);
        Box<Value> box = waitFor(loop, store.openBox<Value>("Über"));
        waitFor(loop, box.put("name", "Zoë"));
        waitFor(loop, box.close());
    }
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        folders.push_back(platform::utf8Text(entry.path().filename()));
    }
    // The folder must be the only entry, so a garbled name fails whether it replaces the right one
    // or stands beside it.
    EXPECT_THAT(folders, ElementsAre(name));
    const auto folder = dir / platform::pathFromUtf8(name);
    EXPECT_TRUE(std::filesystem::exists(folder / platform::pathFromUtf8("über.zorv")));

    ZorvImpl again;
    again.init(folder, loop);
    // Opening creates a missing box file, so a successful opening alone would prove nothing.
    // Reading "Zoë" back shows that "Über" and "über" lead to the same file.
    EXPECT_EQ(waitFor(loop, again.openBox<Value>("über")).get("name"), Value("Zoë"));
}

TEST_F(RegistryTest, ConcurrentOpeningsShareOneBoxAndOneFileOpening) {
    auto first = zorv->openBox<Value>("user");
    // Asked for before the loop is run for the first opening, and in another spelling, so the
    // request has to join an opening under way and not find a finished box.
    auto second = zorv->openBox<Value>("USER");
    Box<Value> a = wait(first);
    Box<Value> b = wait(second);
    EXPECT_EQ(a, b);
    // One opening took the lock; a second one would have failed on it.
    wait(a.put("name", "Ann"));
    EXPECT_EQ(frameCount("user.zorv"), 1u);
}

TEST_F(RegistryTest, LookupErrorsNameTheProblem) {
    EXPECT_EQ(zorvErrorOf([&] { zorv->box<Value>("quotes"); }),
              "Box not found. Did you forget to call Zorv.openBox()?");

    open<Note>("Notes");
    // The message names the type the box was opened with, not the one asked for. The lookup as Tag
    // below therefore gets the same text.
    EXPECT_EQ(zorvErrorOf([&] { zorv->box<Value>("notes"); }),
              "The box \"notes\" is already open and of type Box<Note>.");
    EXPECT_EQ(zorvErrorOf([&] { zorv->box<Tag>("NOTES"); }),
              "The box \"notes\" is already open and of type Box<Note>.");
    open("user");
    // Opening an open box again is fine only with the same type. The lambda holds both the call
    // and the wait, so the error is caught whichever of them throws it.
    EXPECT_EQ(zorvErrorOf([&] { wait(zorv->openBox<Note>("user")); }),
              "The box \"user\" is already open and of type Box<Value>.");
}

TEST_F(RegistryTest, OpeningWithoutPathFailsThroughTheFuture) {
    ZorvImpl unconfigured;
    // The store gets a loop but no folder, so it can hand out a future and report the missing path
    // through it.
    unconfigured.init(std::nullopt, loop);
    EXPECT_EQ(zorvErrorOf([&] { waitFor(loop, unconfigured.openBox<Value>("user")); }),
              "You need to initialize Zorv or provide a path to store the box.");
    // The failed opening must not leave the name registered as open.
    EXPECT_FALSE(unconfigured.isBoxOpen("user"));
}

TEST_F(RegistryTest, OpeningBeforeInitThrowsAtTheCall) {
    // Without an owner thread there is no future to report through.
    ZorvImpl uninitialised;
    // The future is not waited for here, so only an error thrown by the call itself can satisfy
    // this check.
    EXPECT_EQ(zorvErrorOf([&] { uninitialised.openBox<Value>("user"); }),
              "You need to initialize Zorv or provide a path to store the box.");
}

TEST_F(RegistryTest, PathWithTrailingSeparatorOpensTheSameFiles) {
    Box<Value> box = open("user");
    wait(box.put("name", "Ann"));
    // The other store needs the same lock file, so the first box has to let go of it before that
    // opening.
    wait(box.close());

    ZorvImpl other;
    // Appending an empty path adds a separator at the end: "x" becomes "x/".
    other.init(dir / "", loop);
    Box<Value> again = waitFor(loop, other.openBox<Value>("user"));
    EXPECT_EQ(again.get("name"), Value("Ann"));
    waitFor(loop, again.close());
}

TEST_F(RegistryTest, OpeningCreatesDirectoryAndCloseLeavesOnlyTheBoxFile) {
    ZorvImpl nested;
    const auto nestedDir = dir / "a" / "b";
    // Neither "a" nor "b" exists yet, so the opening has to create both levels.
    nested.init(nestedDir, loop);
    Box<Value> box = waitFor(loop, nested.openBox<Value>("user"));
    // A new box file is empty: it gets no header, and its first bytes are those of the first
    // frame.
    EXPECT_EQ(std::filesystem::file_size(nestedDir / "user.zorv"), 0u);
    EXPECT_TRUE(std::filesystem::exists(nestedDir / "user.lock"));
    waitFor(loop, box.close());
    EXPECT_TRUE(std::filesystem::exists(nestedDir / "user.zorv"));
    EXPECT_FALSE(std::filesystem::exists(nestedDir / "user.lock"));
}

TEST_F(RegistryTest, ClosedBoxIsForgottenAndRefusesEveryCheckedOperation) {
    Box<Value> box = open("user");
    wait(box.put(1, "a"));
    wait(box.close());
    wait(box.close());  // the second close does nothing
    EXPECT_FALSE(zorv->isBoxOpen("user"));
    EXPECT_EQ(zorvErrorOf([&] { zorv->box<Value>("user"); }),
              "Box not found. Did you forget to call Zorv.openBox()?");

    const std::string closed = "Box has already been closed.";
    EXPECT_EQ(zorvErrorOf([&] { box.length(); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { box.get(1); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { box.getAt(0); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { box.watch(); }), closed);
    // The lambda covers both making the view and starting to walk it, so the check holds whichever
    // of the two refuses.
    EXPECT_EQ(zorvErrorOf([&] { box.values().begin(); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { wait(box.put(2, "b")); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { wait(box.add("c")); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { wait(box.deleteKey(1)); }), closed);
    EXPECT_EQ(zorvErrorOf([&] { wait(box.compact()); }), closed);
    // lazy() is not a checked operation: it still answers on a closed box.
    EXPECT_FALSE(box.lazy());

    // A new opening makes a new box that loads the file again.
    Box<Value> reopened = open("user");
    // The old handle stays tied to the closed box and does not come back to life when the same
    // name is opened again.
    EXPECT_FALSE(reopened == box);
    EXPECT_EQ(reopened.get(1), Value("a"));
}

TEST_F(RegistryTest, ReadsSeeWritesBeforeTheFileDoes) {
    Box<Value> box = open("user");
    auto put = box.put("name", "Ann");
    auto first = box.add(1);
    auto second = box.add(2);
    // None of the three writes has been waited for, so these reads are answered from memory.
    EXPECT_EQ(box.get("name"), Value("Ann"));
    EXPECT_EQ(box.length(), 3u);
    // The text key "name" has no part in the numbering, so the first add gets 0 although the box
    // already holds an entry.
    EXPECT_EQ(wait(first), 0);
    EXPECT_EQ(wait(second), 1);
    wait(put);
    EXPECT_EQ(frameCount("user.zorv"), 3u);
}

TEST_F(RegistryTest, AddTakesTheNextIntegerKey) {
    Box<Value> box = open("numbers");
    EXPECT_EQ(wait(box.add("zero")), 0);
    wait(box.put(10, "ten"));
    wait(box.put("name", "text keys do not count"));
    // The next key is the highest integer key plus one. With 0 and 10 in the box that is 11,
    // neither the first gap (1) nor the number of entries (3).
    EXPECT_EQ(wait(box.add("eleven")), 11);
}

TEST_F(RegistryTest, AddPastTheLastIntegerKeyIsRefusedAndChangesNothing) {
    Box<Value> box = open("numbers");
    // 0xFFFFFFFF is 4294967295, the highest integer key. One more would need a 33rd bit.
    wait(box.put(0xFFFFFFFFu, "last"));
    const auto sizeBefore = fileSize("numbers.zorv");
    // The second attempt shows that the first refusal left nothing advanced: a counter that had
    // wrapped to 0 would let this add succeed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Future<std::int64_t> refused = box.add("one too many");
        loop.runUntil([&] { return refused.isReady(); });
        try {
            refused.get();
            ADD_FAILURE() << "add succeeded";
        } catch (const ZorvError& error) {
            EXPECT_EQ(error.kind(), ZorvErrorKind::KeySpaceExhausted);
            EXPECT_EQ(error.message(),
                      "The box \"numbers\" has no integer key left for add(): its highest key is "
                      "4294967295.");
        }
    }
    EXPECT_EQ(box.length(), 1u);
    EXPECT_EQ(fileSize("numbers.zorv"), sizeBefore);
    // Text keys and the keys below it stay open.
    wait(box.put("name", "still writable"));
    // Only add() is out of keys. A put names its own key, so 7 still works and the box ends with
    // three entries: 4294967295, "name" and 7.
    wait(box.put(7, "seven"));
    EXPECT_EQ(box.length(), 3u);
}

TEST_F(RegistryTest, NamesThatArePathsAreRefusedBeforeAnythingIsTouched) {
    std::filesystem::create_directories(dir / "inner");
    // Named after this test's own folder, so no other file beside it can stand in for it.
    const std::string outside = dir.filename().string() + "-outside";
    // The last name is built with its length, 5, because a string made from the bare literal would
    // end at the zero byte and become the valid name "ta". The backslash and "c:" forms must be
    // refused on every platform, not only where they act as paths.
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), "../" + outside,
          std::string("inner/tags"), std::string("inner\\tags"), std::string("c:tags"),
          std::string("ta\0gs", 5)}) {
        Future<Box<Value>> refused = zorv->openBox<Value>(name);
        loop.runUntil([&] { return refused.isReady(); });
        try {
            refused.get();
            ADD_FAILURE() << name << " opened";
        } catch (const ZorvError& error) {
            EXPECT_EQ(error.kind(), ZorvErrorKind::InvalidBoxName) << name;
        }
    }
    EXPECT_THAT(fileNames(), ElementsAre("inner"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "inner"));
    // The name "../" plus outside would put its file in the parent folder, which the listing of
    // dir above cannot show.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / (outside + ".zorv")));
}

// Only regular files, and links to them, are box files: a folder or a FIFO under a box file's
// name is refused at once, without blocking, and left as it is.
TEST_F(RegistryTest, OnlyRegularFilesOpenAsBoxes) {
    std::filesystem::create_directory(dir / "folder.zorv");
    struct Case {
        std::string box;
        std::filesystem::file_type type;
    };
    std::vector<Case> cases{{"folder", std::filesystem::file_type::directory}};
#if !defined(_WIN32)
    // Opening a FIFO can block until something opens its other end. Nothing here does, so an
    // opening that blocked would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.zorv").c_str(), 0600), 0);
    cases.push_back({"fifo", std::filesystem::file_type::fifo});
#endif
    for (const Case& refused : cases) {
        Future<Box<Value>> opening = zorv->openBox<Value>(refused.box);
        loop.runUntil([&] { return opening.isReady(); });
        try {
            opening.get();
            ADD_FAILURE() << refused.box << " opened";
        } catch (const ZorvError& error) {
            EXPECT_EQ(error.kind(), ZorvErrorKind::NotARegularFile) << refused.box;
            EXPECT_THAT(error.message(), ::testing::HasSubstr(refused.box + ".zorv"));
        }
        // symlink_status looks at the entry itself without following links, so this shows that the
        // folder or FIFO was neither replaced nor removed.
        EXPECT_EQ(std::filesystem::symlink_status(file(refused.box + ".zorv")).type(),
                  refused.type);
        EXPECT_FALSE(zorv->isBoxOpen(refused.box));
        EXPECT_FALSE(std::filesystem::exists(file(refused.box + ".lock")));
    }
#if !defined(_WIN32)
    // A link to a regular file is opened through the link.
    {
        Box<Value> target = open("target");
        wait(target.put("name", "Ann"));
        wait(target.close());
    }
    // The relative target is resolved from the folder that holds the link, so it means the
    // target.zorv beside it.
    std::filesystem::create_symlink("target.zorv", file("linked.zorv"));
    EXPECT_EQ(open("linked").get("name"), Value("Ann"));
#endif
}

TEST_F(RegistryTest, ReadingInKeyOrder) {
    Box<Value> box = open("mixed");
    wait(box.putAll({{3, "three"}, {"a", "a"}, {1, "one"}, {"B", "B"}, {2, "two"}}));
    std::vector<Value> values(box.values().begin(), box.values().end());
    // Integer keys come first, in numeric order, then text keys by character code: "B" (66) sorts
    // before "a" (97). The order of insertion does not matter.
    EXPECT_THAT(values, ElementsAre("one", "two", "three", "B", "a"));
    EXPECT_EQ(box.getAt(0), Value("one"));
    // Five entries have the positions 0 to 4, so 5 is the first one out of range.
    EXPECT_THROW(box.getAt(5), IndexError);
    // The view walks the box afresh each time.
    auto view = box.values();
    // Key 99 is not in the box. An absent key in the list is passed over and does not fail the
    // deletion of the others.
    wait(box.deleteAll({1, 2, 3, 99}));
    EXPECT_THAT(std::vector<Value>(view.begin(), view.end()), ElementsAre("B", "a"));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_TRUE(box.isNotEmpty());
}

TEST_F(RegistryTest, DeletingAnAbsentKeyWritesNothing) {
    Box<Value> box = open("user");
    wait(box.deleteKey("nobody"));
    EXPECT_EQ(fileSize("user.zorv"), 0u);
    wait(box.put("name", "Ann"));
    wait(box.deleteKey("name"));
    // Reading an absent key gives an empty Value, not an error.
    EXPECT_EQ(box.get("name"), Value());
    // A deletion is itself a frame added to the file: one for the put and one for the delete make
    // two, although the box is now empty.
    EXPECT_EQ(frameCount("user.zorv"), 2u);
}

TEST_F(RegistryTest, ReopeningRestoresTheData) {
    Box<Note> notes = open<Note>("notes");
    wait(notes.add(std::make_shared<Note>("first")));
    wait(notes.put("pinned", std::make_shared<Note>("second")));
    // The add above took key 0, so this puts a different object in its place. On loading, the
    // later frame for a key wins, and of the four frames written only this entry is left.
    wait(notes.put(0, std::make_shared<Note>("first, edited")));
    wait(notes.deleteKey("pinned"));
    restart();

    Box<Note> again = open<Note>("notes");
    ASSERT_EQ(again.length(), 1u);
    std::shared_ptr<Note> note = again.get(0);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "first, edited");
    // Loading attaches each record to its box and key, which is what lets it save or delete itself
    // later.
    EXPECT_EQ(note->key(), Key(0));
    EXPECT_EQ(note->box(), again.base());
    // The next key is worked out from the loaded entries: the highest is 0, so this add gets 1.
    EXPECT_EQ(wait(again.add(std::make_shared<Note>("next"))), 1);
}

TEST_F(RegistryTest, RecordsSaveAndDeleteThemselves) {
    Box<Note> notes = open<Note>("notes");
    auto note = std::make_shared<Note>("draft");
    // A record outside a box has nowhere to be written, and save() throws at the call, before
    // there is a future to wait for.
    EXPECT_EQ(zorvErrorOf([&] { note->save(); }), "This object is currently not in a box.");

    const std::int64_t key = wait(notes.add(note));
    note->text = "final";
    // Changing the field alters only the object in memory. The save writes it again under its own
    // key, which the reading after the restart confirms.
    wait(note->save());
    EXPECT_EQ(notes.get(key), note);
    restart();
    EXPECT_EQ(open<Note>("notes").get(key)->text, "final");

    // The restart loaded a new object for this key; the variable note still refers to the one from
    // before it.
    auto reloaded = zorv->box<Note>("notes").get(key);
    wait(reloaded->deleteFromBox());
    EXPECT_EQ(zorv->box<Note>("notes").length(), 0u);
    // Deleting detaches the record from its box, so it answers like one that was never stored.
    EXPECT_EQ(zorvErrorOf([&] { reloaded->save(); }), "This object is currently not in a box.");
}

TEST_F(RegistryTest, ARecordBelongsToOneBoxUnderOneKey) {
    Box<Note> notes = open<Note>("notes");
    Box<Note> others = open<Note>("others");
    auto note = std::make_shared<Note>("n");
    wait(notes.put(1, note));
    EXPECT_EQ(zorvErrorOf([&] { wait(others.put(1, note)); }),
              "The same instance of an ZorvObject cannot be stored in two different boxes.");
    EXPECT_EQ(zorvErrorOf([&] { wait(notes.put(2, note)); }),
              "The same instance of an ZorvObject cannot be stored with two different keys "
              "(\"1\" and \"2\").");
    EXPECT_EQ(notes.length(), 1u);
    EXPECT_EQ(others.length(), 0u);
    // The only frame is that of the accepted put: a refused one reaches neither memory nor the
    // file.
    EXPECT_EQ(frameCount("notes.zorv"), 1u);
}

// A batch with one record that cannot go in is refused whole: the entries before it in the
// batch do not stay in memory without ever reaching the file.
TEST_F(RegistryTest, ABatchWithARecordThatCannotGoInLeavesTheBoxAsItWas) {
    Box<Note> notes = open<Note>("notes");
    Box<Note> others = open<Note>("others");
    auto taken = std::make_shared<Note>("taken");
    wait(notes.put(1, taken));
    wait(others.put(7, std::make_shared<Note>("old")));
    auto twice = std::make_shared<Note>("twice");
    const struct {
        std::shared_ptr<Note> at9, at10;
        std::string error;
    } cases[] = {
        {taken, nullptr,
         "The same instance of an ZorvObject cannot be stored in two different boxes."},
        {twice, twice,
         "The same instance of an ZorvObject cannot be stored with two different keys (\"9\" and "
         "\"10\")."},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.error);
        std::vector<std::pair<Key, std::shared_ptr<Note>>> batch;
        // Key 7 replaces an existing entry and key 8 adds a new one. Both come before the entry
        // that is refused, so both kinds of change would show if the batch were applied bit by
        // bit.
        batch.emplace_back(7, std::make_shared<Note>("new"));
        batch.emplace_back(8, std::make_shared<Note>("fresh"));
        batch.emplace_back(9, refused.at9);
        if (refused.at10) batch.emplace_back(10, refused.at10);
        EXPECT_EQ(zorvErrorOf([&] { wait(others.putAll(std::move(batch))); }), refused.error);
        EXPECT_EQ(others.length(), 1u);
        EXPECT_EQ(others.get(7)->text, "old");
        EXPECT_EQ(*taken->key(), Key(1));
        // The record must not stay attached to key 9 after the refusal, or a later put under
        // another key would be refused as well.
        EXPECT_FALSE(twice->isInBox());
    }
    restart();
    // Loading the file again shows that no part of either batch was written.
    EXPECT_EQ(open<Note>("others").length(), 1u);
}

// A record outlives the box object once its box is closed and every handle dropped; it still
// belongs to that box.
TEST_F(RegistryTest, ARecordOfAReleasedBoxStillBelongsToIt) {
    auto note = std::make_shared<Note>("kept");
    {
        Box<Note> notes = open<Note>("notes");
        wait(notes.add(note));
        wait(notes.close());
    }
    // The inner scope has dropped the last handle to the box, yet closing did not detach the
    // record as deleting would. That is why the errors below speak of a closed box and not of a
    // record in no box.
    EXPECT_TRUE(note->isInBox());
    EXPECT_EQ(zorvErrorOf([&] { note->save(); }), "Box has already been closed.");
    EXPECT_EQ(zorvErrorOf([&] { note->deleteFromBox(); }), "Box has already been closed.");
    Box<Note> others = open<Note>("others");
    EXPECT_EQ(zorvErrorOf([&] { wait(others.put(0, note)); }),
              "The same instance of an ZorvObject cannot be stored in two different boxes.");
    EXPECT_EQ(others.length(), 0u);
}

TEST_F(RegistryTest, ValueWithoutAdapterIsRefusedBeforeMemoryChanges) {
    // No adapter is registered for this local class, so the store has no way to write it.
    class Stranger : public ZorvObject {};
    Box<Value> box = open("user");
    auto events = std::make_shared<int>(0);
    Subscription subscription = box.watch().listen([events](const BoxEvent&) { ++*events; });
    EXPECT_THAT(zorvErrorOf([&] { wait(box.put(1, Value(std::make_shared<Stranger>()))); }),
                ::testing::StartsWith("Cannot write, unknown type:"));
    // An event still waiting in the loop would be missed by the count below, so the loop runs dry
    // first.
    loop.runUntilIdle();
    EXPECT_EQ(box.length(), 0u);
    EXPECT_EQ(*events, 0);
    EXPECT_EQ(fileSize("user.zorv"), 0u);
}

TEST_F(RegistryTest, FlushWaitsForEveryQueuedWrite) {
    Box<Value> box = open("log");
    // The futures are dropped on purpose, so only the flush can tell when the writes are done.
    // Every key is different, so 200 puts leave 200 frames and none replaces another.
    for (int i = 0; i < 200; ++i) box.put(i, std::string(100, 'x'));
    wait(zorv->flush());
    EXPECT_EQ(frameCount("log.zorv"), 200u);
    for (int i = 200; i < 400; ++i) box.put(i, std::string(100, 'y'));
    // Unlike flush(), this returns no future to wait on: the frames must be in the file as soon as
    // the call returns.
    zorv->waitForPendingWrites();
    EXPECT_EQ(frameCount("log.zorv"), 400u);
    loop.runUntilIdle();
}

}  // namespace
}  // namespace zorv::testing
