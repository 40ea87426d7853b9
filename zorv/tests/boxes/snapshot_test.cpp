// Snapshots of a store's folder: what they hold, which ones are kept, restoring one, and what
// failures and kills leave.

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "box_test_support.h"
#include "child_process.h"
#include "file_bytes.h"
#include "helpers/kill_writes.h"
#include "zorv/box_file_reader.h"
#include "zorv/box_file_writer.h"
#include "zorv/snapshots.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Entries = std::vector<std::pair<Key, Value>>;
using std::chrono::system_clock;

// A fixed instant: snapshot names follow the local time, whatever the zone.
const system_clock::time_point kNow = system_clock::from_time_t(1'800'000'000);

class SnapshotTest : public StoreTest {
  protected:
    std::filesystem::path backups() const { return dir / kSnapshotsFolderName; }

    // The entries of a box file, read as the store would load it (the test's adapters).
    Entries contentsOf(const std::filesystem::path& boxFile) const {
        const BoxFileContents contents = BoxFileReader(boxFile, *zorv).readContents();
        EXPECT_TRUE(contents.extent.isIntact()) << platform::utf8Text(boxFile);
        return contents.entries;
    }
    // What the box file of an open box holds once its writes are done.
    Entries contentsOfBox(const std::string& box) {
        wait(zorv->flush());
        return contentsOf(file(box + ".zorv"));
    }
    // The names under "backups", "." files included.
    std::vector<std::string> backupNames() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(backups())) return names;
        for (const auto& entry : std::filesystem::directory_iterator(backups())) {
            names.push_back(platform::utf8Text(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every file of the data folder with its bytes, "backups" left out.
    std::map<std::string, std::vector<std::uint8_t>> boxFiles() const {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                files[platform::utf8Text(entry.path().filename())] =
                    platform::readWholeFile(entry.path());
            }
        }
        return files;
    }
};

TEST_F(SnapshotTest, OfOpenBoxesHoldsWhatTheyHeldWhenAskedOneFramePerKey) {
    Box<Value> user = open("user");
    Box<Value> notes = open("notes");
    wait(user.putAll({{"name", "Ann"}, {"theme", "dark"}, {"gone", 1}}));
    wait(user.put("name", "Bea"));
    wait(user.deleteKey("gone"));
    // Queued, not awaited: the snapshot comes after them all the same.
    notes.put(0, std::make_shared<Note>("first"));
    notes.put(1, std::make_shared<Note>("second"));
    notes.put(0, std::make_shared<Note>("first, again"));
    const Entries userBefore{{"name", "Bea"}, {"theme", "dark"}};
    const std::vector<std::pair<int, std::string>> notesBefore{{0, "first, again"}, {1, "second"}};
    // A box of the folder that is not open is taken from its file.
    {
        Box<Value> closed = open("closed");
        wait(closed.put("k", "v"));
        wait(closed.close());
    }

    auto taking = zorv->writeSnapshot(kNow);
    // Issued after the call: not in the snapshot.
    user.put("name", "Cid");
    const Snapshot snapshot = wait(taking);

    EXPECT_EQ(snapshot.name, snapshotName(localSnapshotTime(kNow)));
    EXPECT_EQ(snapshot.folder, backups() / snapshot.name);
    ASSERT_EQ(snapshot.boxes.size(), 3u);
    EXPECT_EQ(snapshot.boxes[0].name, "closed");
    EXPECT_EQ(snapshot.boxes[1].name, "notes");
    EXPECT_EQ(snapshot.boxes[2].name, "user");
    EXPECT_EQ(contentsOf(snapshot.boxes[0].file), (Entries{{"k", "v"}}));
    const Entries notesAfter = contentsOf(snapshot.boxes[1].file);
    ASSERT_EQ(notesAfter.size(), notesBefore.size());
    for (std::size_t i = 0; i < notesAfter.size(); ++i) {
        EXPECT_EQ(notesAfter[i].first, Key(notesBefore[i].first));
        EXPECT_EQ(notesAfter[i].second.as<Note>()->text, notesBefore[i].second);
    }
    EXPECT_EQ(contentsOf(snapshot.boxes[2].file), userBefore);
    for (const SnapshotBox& box : snapshot.boxes) {
        BoxFileReader reader(box.file, *zorv);
        std::size_t frames = 0;
        reader.scan([&frames](BoxFileFrame&&) { ++frames; });
        EXPECT_EQ(frames, box.entries) << box.name;
    }
    EXPECT_EQ(snapshot.boxes[2].entries, 2u);
    EXPECT_EQ(backupNames(), std::vector<std::string>{snapshot.name});
    EXPECT_EQ(user.get("name"), Value("Cid"));

    // Listed as written; a second one in the same second takes the next name.
    const Snapshot second = wait(zorv->writeSnapshot(kNow));
    EXPECT_EQ(second.name, snapshot.name + "-2");
    const std::vector<Snapshot> listed = wait(zorv->listSnapshots());
    ASSERT_EQ(listed.size(), 2u) << "every snapshot of a recent day is kept";
    EXPECT_EQ(listed[0].name, snapshot.name);
    EXPECT_EQ(listed[1].name, second.name);
    EXPECT_EQ(listed[1].boxes.size(), 3u);
}

struct RetentionCase {
    const char* name;
    std::vector<std::string> snapshots;
    // The date of the snapshot just written.
    SnapshotTime today;
    std::vector<std::string> deleted;  // newest first
};

class RetentionTest : public ::testing::TestWithParam<RetentionCase> {};

TEST_P(RetentionTest, KeepsEverySnapshotOfSevenDaysAndTheNewestOfFourWeeksByDate) {
    EXPECT_EQ(snapshotsBeyondRetention(GetParam().snapshots, GetParam().today), GetParam().deleted);
}

// 2026-12-14 is a Monday.
INSTANTIATE_TEST_SUITE_P(
    Snapshots, RetentionTest,
    ::testing::Values(
        RetentionCase{"Few", {"2026-12-14-090000", "2026-12-15-090000"}, {2026, 12, 15}, {}},
        // A restore's snapshot of what was there never pushes out the morning's.
        RetentionCase{"EveryOneOfADay",
                      {"2026-12-15-090000", "2026-12-15-120000", "2026-12-15-120000-2"},
                      {2026, 12, 15},
                      {}},
        // Nine days in a row up to Sunday the 20th: every snapshot of the 14th to the 20th
        // stays, the 12th goes, and of the 13th only the newest stays, as the newest of its week
        // (Monday the 7th to Sunday the 13th).
        RetentionCase{
            "DaysAndWeeks",
            {"2026-12-12-080000", "2026-12-13-070000", "2026-12-13-080000", "2026-12-14-080000",
             "2026-12-15-080000", "2026-12-16-080000", "2026-12-17-080000", "2026-12-18-080000",
             "2026-12-19-080000", "2026-12-20-080000", "2026-12-20-090000"},
            {2026, 12, 20},
            {"2026-12-13-070000", "2026-12-12-080000"}},
        // Before the seven days (the 9th to the 15th), one a week: the newest of the weeks of
        // the 7th (the 9th, kept already), the 30th of November and the 23rd stay; the 7th and
        // older weeks go.
        RetentionCase{
            "FourWeeks",
            {"2026-11-02-100000", "2026-11-09-100000", "2026-11-16-100000", "2026-11-23-100000",
             "2026-11-30-100000", "2026-12-07-100000", "2026-12-09-100000", "2026-12-10-100000",
             "2026-12-11-100000", "2026-12-12-100000", "2026-12-13-100000", "2026-12-14-100000",
             "2026-12-15-100000"},
            {2026, 12, 15},
            {"2026-12-07-100000", "2026-11-16-100000", "2026-11-09-100000", "2026-11-02-100000"}},
        // The days that have a snapshot do not count, only dates: three weeks away, the newest
        // of the week of the 23rd of November stays and the rest goes.
        RetentionCase{"AfterAPause",
                      {"2026-11-20-100000", "2026-11-24-100000", "2026-11-25-100000"},
                      {2026, 12, 15},
                      {"2026-11-24-100000", "2026-11-20-100000"}},
        RetentionCase{"OtherNamesLeftAlone",
                      {"notes", "2026-13-01-000000", "2026-12-15-090000", ".tmp-x"},
                      {2026, 12, 15},
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnapshotNameTest, SpellsAndReadsLocalTimes) {
    const SnapshotTime time{2026, 3, 4, 5, 6, 7, 1};
    EXPECT_EQ(snapshotName(time), "2026-03-04-050607");
    EXPECT_EQ(parseSnapshotName("2026-03-04-050607"), time);
    SnapshotTime third = time;
    third.sequence = 3;
    EXPECT_EQ(snapshotName(third), "2026-03-04-050607-3");
    EXPECT_EQ(parseSnapshotName("2026-03-04-050607-3"), third);
    for (const char* no : {"2026-03-04-05060", "2026-02-30-050607", "2026-03-04-250607",
                           "2026-03-04-050607-1", "2026-03-04-050607-02", "2026-03-04-050607-",
                           "2026-03-04-050607x", ".tmp-2026-03-04-050607"}) {
        EXPECT_EQ(parseSnapshotName(no), std::nullopt) << no;
    }
}

TEST_F(SnapshotTest, RetentionDeletesOnlyAfterANewerSnapshotIsComplete) {
    // The twenty days before, each a complete snapshot, and what a killed snapshot and a killed
    // deletion left.
    std::vector<std::string> older;
    for (int day = 1; day <= 20; ++day) {
        const std::string name = snapshotName(localSnapshotTime(kNow - std::chrono::days(day)));
        std::filesystem::create_directories(backups() / name);
        older.push_back(name);
    }
    std::filesystem::create_directories(backups() / ".tmp-2020-01-11-090000");
    std::filesystem::create_directories(backups() / ".tmp-deleting-2019-01-01-090000");
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));

    // A failed snapshot deletes nothing.
    platform::setFileFaultForTesting(
        [](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.kind == platform::FileOperation::Kind::Sync) {
                return std::make_error_code(std::errc::no_space_on_device);
            }
            return std::nullopt;
        });
    const auto before = backupNames();
    auto failed = zorv->writeSnapshot(kNow);
    loop.runUntil([&] { return failed.isReady(); });
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(backupNames(), before);
    platform::setFileFaultForTesting({});

    // A complete one: the rule's own days and weeks stay beside it, and the leftovers go.
    const Snapshot taken = wait(zorv->writeSnapshot(kNow));
    const std::vector<std::string> beyond = snapshotsBeyondRetention(older, taken.time);
    EXPECT_GE(beyond.size(), 10u) << "six days and at most four weeks of twenty stay";
    std::vector<std::string> kept{taken.name};
    for (const std::string& name : older) {
        if (std::find(beyond.begin(), beyond.end(), name) == beyond.end()) kept.push_back(name);
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(backupNames(), kept);
}

TEST_F(SnapshotTest, TheSnapshotJustWrittenStaysWhenTheClockWasSetBack) {
    // Eight weeks of snapshots from a clock that ran ahead: the new one is the oldest of all.
    for (unsigned week = 0; week < 8; ++week) {
        std::filesystem::create_directories(
            backups() / snapshotName({2099, 1 + week / 4, 1 + week % 4 * 7, 9, 0, 0, 1}));
    }
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const Snapshot taken = wait(zorv->writeSnapshot(kNow));
    EXPECT_TRUE(std::filesystem::is_directory(taken.folder));
    EXPECT_EQ(wait(zorv->listSnapshots()).front().name, taken.name);
}

TEST_F(SnapshotTest, RestorePutsTheSnapshotBackAfterASnapshotOfWhatWasThere) {
    Box<Value> user = open("user");
    wait(user.putAll({{"name", "Ann"}, {"theme", "dark"}}));
    const Snapshot ann = wait(zorv->writeSnapshot(kNow));
    wait(user.put("name", "Bea"));
    wait(user.deleteKey("theme"));
    Box<Value> later = open("later");
    wait(later.put("k", "made after the snapshot"));
    const Entries beaState{{"name", "Bea"}};

    // Refused while the boxes are open, here or anywhere: nothing changes.
    const auto filesBefore = boxFiles();
    auto refused = zorv->restoreSnapshot(ann.name, kNow);
    loop.runUntil([&] { return refused.isReady(); });
    ASSERT_TRUE(refused.hasError());
    try {
        refused.get();
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::BoxInUse);
        EXPECT_NE(error.message().find("\"later\""), std::string::npos) << error.message();
    }
    try {
        restoreSnapshot(dir, ann.name, kNow);
        ADD_FAILURE() << "restored while open";
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::BoxInUse);
    }
    EXPECT_EQ(boxFiles(), filesBefore);
    EXPECT_EQ(wait(zorv->listSnapshots()).size(), 1u);

    wait(user.close());
    wait(later.close());
    const Snapshot before = wait(zorv->restoreSnapshot(ann.name, kNow));
    EXPECT_EQ(before.name, ann.name + "-2");

    EXPECT_EQ(contentsOf(file("user.zorv")), (Entries{{"name", "Ann"}, {"theme", "dark"}}));
    EXPECT_FALSE(std::filesystem::exists(file("later.zorv")));
    // The snapshot taken first holds what the restore replaced, and restores it in turn.
    EXPECT_EQ(contentsOf(before.folder / "user.zorv"), beaState);
    restoreSnapshot(dir, before.name, kNow);
    user = open("user");
    EXPECT_EQ(user.get("name"), Value("Bea"));
    EXPECT_EQ(contentsOfBox("user"), beaState);
    EXPECT_EQ(open("later").get("k"), Value("made after the snapshot"));

    try {
        restoreSnapshot(dir, "2001-01-01-000000", kNow);
        ADD_FAILURE() << "restored a snapshot that is not there";
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::NoSuchSnapshot);
    }
}

// The snapshot a restore takes first is of the same day as the morning's, which may be the only
// copy of what the restore goes back from: both stay, and the morning's restores.
TEST_F(SnapshotTest, ARestoreKeepsTheSnapshotsOfItsDay) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const Snapshot older = wait(zorv->writeSnapshot(kNow - std::chrono::days(2)));
    wait(user.put("name", "Bea"));
    const Snapshot morning = wait(zorv->writeSnapshot(kNow));
    wait(user.put("name", "Cid"));
    wait(user.close());

    const Snapshot before = wait(zorv->restoreSnapshot(older.name, kNow + std::chrono::minutes(1)));
    const std::vector<Snapshot> all = wait(zorv->listSnapshots());
    std::vector<std::string> listed;
    for (const Snapshot& snapshot : all) listed.push_back(snapshot.name);
    EXPECT_THAT(listed, ElementsAre(older.name, morning.name, before.name));
    EXPECT_EQ(contentsOf(before.folder / "user.zorv"), (Entries{{"name", "Cid"}}));

    wait(zorv->restoreSnapshot(morning.name, kNow + std::chrono::minutes(2)));
    EXPECT_EQ(contentsOf(file("user.zorv")), (Entries{{"name", "Bea"}}));
    EXPECT_EQ(wait(zorv->listSnapshots()).size(), 4u);
}

// The program refuses a box file whose last frame checks but holds a key no box file has, and
// advises restoring a snapshot. A restore takes the file as it is into the snapshot of what was
// there, without reading it, and goes on.
TEST_F(SnapshotTest, ARestoreSetsAsideAFileNoBoxCanRead) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const Snapshot ann = wait(zorv->writeSnapshot(kNow));
    wait(user.put("name", "Bea"));
    wait(user.close());
    std::ofstream(file("user.zorv"), std::ios::binary | std::ios::app) << FileBytes::frame("\x07x");
    const auto unreadable = platform::readWholeFile(file("user.zorv"));
    restart();
    EXPECT_THAT(zorvErrorOf([&] { open("user"); }), ::testing::StartsWith("Unsupported key type."));
    wait(zorv->flush());  // the failed opening has released the box's files
    // A backup, which holds one frame per key, cannot take it, and says which box stops it.
    EXPECT_THAT(zorvErrorOf([&] { writeSnapshot(dir, kNow); }),
                ::testing::HasSubstr("the box \"user\": Unsupported key type."));

    const Snapshot before = wait(zorv->restoreSnapshot(ann.name, kNow));
    EXPECT_EQ(platform::readWholeFile(before.folder / "user.zorv"), unreadable);
    EXPECT_EQ(open("user").get("name"), Value("Ann"));
    wait(zorv->box<Value>("user").close());

    // An import the same way.
    std::ofstream(file("user.zorv"), std::ios::binary | std::ios::app) << FileBytes::frame("\x07y");
    const auto unreadableAgain = platform::readWholeFile(file("user.zorv"));
    const Snapshot beforeImport = replaceBoxes(dir, kNow, [](const std::filesystem::path& folder) {
        writeBoxFile(folder / "user.zorv", {{"name", "Cid"}}, TypeRegistryImpl());
    });
    EXPECT_EQ(platform::readWholeFile(beforeImport.folder / "user.zorv"), unreadableAgain);
    EXPECT_EQ(open("user").get("name"), Value("Cid"));
}

// A box file damaged in its first frame holds nothing a box would load, yet the frames after the
// damage may be whole. What a restore replaces or removes keeps every byte from the damage on in
// a side file beside the box file, as opening the box would have.
TEST_F(SnapshotTest, ARestoreKeepsTheDamageOfWhatItReplacesInASideFile) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const Snapshot ann = wait(zorv->writeSnapshot(kNow));
    wait(user.put("theme", "dark"));
    wait(user.close());
    Box<Value> notes = open("notes");  // not in the snapshot: the restore removes it
    wait(notes.putAll({{"a", "first"}, {"b", "second"}}));
    wait(notes.close());
    std::map<std::string, std::vector<std::uint8_t>> damaged;
    for (const char* box : {"user", "notes"}) {
        std::vector<std::uint8_t> bytes = platform::readWholeFile(file(std::string(box) + ".zorv"));
        bytes[5] ^= 0x40;  // inside the first frame's key: its checksum no longer matches
        std::ofstream(file(std::string(box) + ".zorv"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        damaged[std::string(box) + ".zorv"] = std::move(bytes);
    }

    wait(zorv->restoreSnapshot(ann.name, kNow));
    for (const auto& [boxFile, bytes] : damaged) {
        std::vector<std::string> sideFiles;
        for (const std::string& name : fileNames()) {
            if (name.starts_with(boxFile + ".damaged-")) sideFiles.push_back(name);
        }
        ASSERT_EQ(sideFiles.size(), 1u) << boxFile;
        EXPECT_EQ(platform::readWholeFile(file(sideFiles[0])), bytes) << boxFile;
    }
    EXPECT_EQ(contentsOf(file("user.zorv")), (Entries{{"name", "Ann"}}));
    EXPECT_FALSE(std::filesystem::exists(file("notes.zorv")));
    EXPECT_FALSE(std::filesystem::exists(file("notes.zorvd")));
}

// A restore killed after its commit, as zorv/FORMAT.md describes what it leaves: the journal, the
// staging folder, and the boxes put in place so far ("user" is, "notes" is not yet, "gone" is
// still there). Whoever opens the folder next finishes it before reading a box.
class InterruptedReplacement : public SnapshotTest {
  protected:
    static constexpr const char* kStaging = ".tmp-replace-2027-01-15-080000";

    void writeInterruptedRestore(const std::string& journal) {
        std::filesystem::create_directories(backups() / kStaging);
        writeBoxFile(file("user.zorv"), {{"name", "new"}}, *zorv);
        writeBoxFile(file("notes.zorv"), {{"note", "old"}}, *zorv);
        writeBoxFile(backups() / kStaging / "notes.zorv", {{"note", "new"}}, *zorv);
        writeBoxFile(file("gone.zorv"), {{"k", "old"}}, *zorv);
        writeBoxFile(file("gone.zorvc"), {{"k", "old"}}, *zorv);
        std::ofstream(backups() / "replacing.journal", std::ios::binary) << journal;
    }
    static std::string journalOf(const char* staging) {
        return std::string("zorv replacement journal 1\nstaging ") + staging +
               "\nput user\nput notes\nremove gone\nend\n";
    }
};

struct Opener {
    const char* name;
    void (*open)(ZorvImpl& store, RunLoop& loop, const std::filesystem::path& dir);
};

class InterruptedReplacementTest : public InterruptedReplacement,
                                   public ::testing::WithParamInterface<Opener> {};

TEST_P(InterruptedReplacementTest, IsFinishedByTheNextOpening) {
    writeInterruptedRestore(journalOf(kStaging));
    GetParam().open(*zorv, loop, dir);
    EXPECT_EQ(contentsOf(file("user.zorv")), (Entries{{"name", "new"}}));
    EXPECT_EQ(contentsOf(file("notes.zorv")), (Entries{{"note", "new"}}));
    EXPECT_FALSE(std::filesystem::exists(file("gone.zorv")));
    EXPECT_FALSE(std::filesystem::exists(file("gone.zorvc")));
    for (const std::string& name : backupNames()) {
        EXPECT_NE(name, "replacing.journal");
        EXPECT_NE(name, kStaging);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, InterruptedReplacementTest,
    ::testing::Values(Opener{"OpeningABox",
                             [](ZorvImpl& store, RunLoop& loop, const std::filesystem::path&) {
                                 waitFor(loop, store.openBox<Value>("notes"));
                             }},
                      Opener{"StoreSnapshot",
                             [](ZorvImpl& store, RunLoop& loop, const std::filesystem::path&) {
                                 waitFor(loop, store.writeSnapshot(kNow));
                             }},
                      Opener{"ToolSnapshot",
                             [](ZorvImpl&, RunLoop&, const std::filesystem::path& dir) {
                                 writeSnapshot(dir, kNow);
                             }},
                      // What zephron-data does before each command.
                      Opener{"ToolCommand",
                             [](ZorvImpl&, RunLoop&, const std::filesystem::path& dir) {
                                 finishInterruptedReplacement(dir);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// The commit is the journal's rename: once it is done the step stands, even when the sync after
// it fails, and the staged files stay for the next opening to carry out.
TEST_F(InterruptedReplacement, ACommitStandsWhenTheSyncAfterItFails) {
    Box<Value> user = open("user");
    wait(user.put("name", "old"));
    wait(user.close());
    platform::setFileFaultForTesting(
        [this](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.kind == platform::FileOperation::Kind::Sync &&
                std::filesystem::exists(backups() / "replacing.journal")) {
                return std::make_error_code(std::errc::io_error);
            }
            return std::nullopt;
        });
    try {
        replaceBoxes(dir, kNow, [](const std::filesystem::path& folder) {
            writeBoxFile(folder / "user.zorv", {{"name", "new"}}, TypeRegistryImpl());
        });
    } catch (const ZorvError& error) {
        // Where folders are synced (POSIX): the commit's own sync failed.
        EXPECT_EQ(error.kind(), ZorvErrorKind::FileSystemFailure) << error.message();
    }
    platform::setFileFaultForTesting({});
    EXPECT_EQ(open("user").get("name"), Value("new"));
}

// Killed before its commit, a restore changed no box: what it staged counts for nothing. A journal
// that cannot be read is no step to finish: the opening fails, and nothing is changed.
TEST_F(InterruptedReplacement, BeforeItsCommitOrWithoutAWholeJournalNothingChanges) {
    writeInterruptedRestore("");
    std::filesystem::remove(backups() / "replacing.journal");
    const auto filesBefore = boxFiles();
    Box<Value> notes = open("notes");
    EXPECT_EQ(notes.get("note"), Value("old"));
    wait(notes.close());
    EXPECT_EQ(boxFiles(), filesBefore);

    for (const std::string& journal : {journalOf(kStaging).substr(0, 40), journalOf("../elsewhere"),
                                       journalOf(kStaging) + "put more\n"}) {
        restart();
        std::ofstream(backups() / "replacing.journal", std::ios::binary) << journal;
        auto refused = zorv->openBox<Value>("user");
        loop.runUntil([&] { return refused.isReady(); });
        ASSERT_TRUE(refused.hasError()) << journal;
        try {
            refused.get();
        } catch (const ZorvError& error) {
            EXPECT_EQ(error.kind(), ZorvErrorKind::DamagedFile);
            EXPECT_THAT(error.message(), ::testing::HasSubstr("replacing.journal")) << journal;
        }
        EXPECT_EQ(boxFiles(), filesBefore) << journal;
    }
}

// What a snapshot's "user.zorv" is instead of a whole box file, and what the listing says of it.
struct BadSnapshotFile {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* says;
};

class BadSnapshotTest : public SnapshotTest,
                        public ::testing::WithParamInterface<BadSnapshotFile> {};

TEST_P(BadSnapshotTest, IsListedAsDamagedAndRefusedWhileTheOthersStayUsable) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const Snapshot good = wait(zorv->writeSnapshot(kNow - std::chrono::days(2)));
    wait(user.put("name", "Bea"));
    const Snapshot bad = wait(zorv->writeSnapshot(kNow - std::chrono::days(1)));
    std::filesystem::remove(bad.folder / "user.zorv");
    GetParam().make(bad.folder / "user.zorv");

    for (const std::vector<Snapshot>& listed : {wait(zorv->listSnapshots()), listSnapshots(dir)}) {
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0].name, good.name);
        EXPECT_FALSE(listed[0].isDamaged()) << listed[0].damage;
        ASSERT_EQ(listed[0].boxes.size(), 1u);
        EXPECT_EQ(listed[0].boxes[0].entries, 1u);
        EXPECT_EQ(listed[1].name, bad.name);
        EXPECT_THAT(listed[1].damage, ::testing::HasSubstr(GetParam().says));
        EXPECT_THAT(listed[1].boxes, ElementsAre());
    }
    // Snapshots go on being written beside it.
    wait(zorv->writeSnapshot(kNow));

    // Refused whole, naming what is wrong: nothing changes.
    wait(user.close());
    const auto filesBefore = boxFiles();
    auto refused = zorv->restoreSnapshot(bad.name, kNow);
    loop.runUntil([&] { return refused.isReady(); });
    ASSERT_TRUE(refused.hasError());
    try {
        refused.get();
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::DamagedFile);
        EXPECT_THAT(error.message(), ::testing::HasSubstr(GetParam().says));
    }
    EXPECT_EQ(boxFiles(), filesBefore);
    wait(zorv->restoreSnapshot(good.name, kNow));
    EXPECT_EQ(contentsOf(file("user.zorv")), (Entries{{"name", "Ann"}}));
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<BadSnapshotFile> badSnapshotFiles() {
    const std::string frame = FileBytes::frame(FileBytes::textKey("name") + FileBytes::text("Bea"));
    static const std::string keyOfNoKind = frame + FileBytes::frame("\x07x");
    static const std::string cutShort = frame + frame.substr(0, 7);
    std::vector<BadSnapshotFile> files{
        {"Folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "user.zorv is a folder"},
        {"KeyOfNoKind", [](const auto& file) { writeBytes(file, keyOfNoKind); },
         "user.zorv: Unsupported key type"},
        {"CutShort", [](const auto& file) { writeBytes(file, cutShort); },
         "user.zorv is damaged from byte 22 on"},
        // Names the store never writes: listing them as boxes while a restore took none of them
        // removed the box they seemed to hold.
        {"NameInCapitals",
         [](const auto& file) { writeBytes(file.parent_path() / "USER.zorv", keyOfNoKind); },
         "USER.zorv is no box file the store writes"},
        {"ExtensionInCapitals",
         [](const auto& file) { writeBytes(file.parent_path() / "user.ZORV", keyOfNoKind); },
         "user.ZORV is no box file the store writes"},
    };
#if !defined(_WIN32)
    files.push_back(
        {"Fifo", [](const auto& file) { ::mkfifo(file.c_str(), 0600); }, "user.zorv is a FIFO"});
    files.push_back({"LinkToADevice",
                     [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
                     "user.zorv is a device"});
#endif
    return files;
}

INSTANTIATE_TEST_SUITE_P(Snapshots, BadSnapshotTest, ::testing::ValuesIn(badSnapshotFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk, a read-only file system, or a folder in the way: an error, no snapshot under a
// name, and the boxes go on.
struct FileFailure {
    const char* name;
    platform::FileOperation::Kind failing;
    std::errc error;
};

class SnapshotFailureTest : public SnapshotTest,
                            public ::testing::WithParamInterface<FileFailure> {};

TEST_P(SnapshotFailureTest, IsAnErrorAndLeavesNoSnapshot) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const FileFailure failure = GetParam();
    platform::setFileFaultForTesting(
        [failure](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.kind == failure.failing) return std::make_error_code(failure.error);
            return std::nullopt;
        });
    auto failed = zorv->writeSnapshot(kNow);
    loop.runUntil([&] { return failed.isReady(); });
    platform::setFileFaultForTesting({});
    ASSERT_TRUE(failed.hasError());
    try {
        failed.get();
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::FileSystemFailure);
        EXPECT_NE(error.message().find(std::make_error_code(failure.error).message()),
                  std::string::npos)
            << error.message();
        // What the user knows: the snapshot it would have been, never the staging folder.
        EXPECT_NE(error.message().find(snapshotName(localSnapshotTime(kNow))), std::string::npos)
            << error.message();
        EXPECT_EQ(error.message().find(".tmp-"), std::string::npos) << error.message();
    }
    EXPECT_THAT(backupNames(), ElementsAre());
    wait(user.put("name", "Bea"));
    EXPECT_EQ(user.get("name"), Value("Bea"));
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, SnapshotFailureTest,
    ::testing::Values(FileFailure{"FullDisk", platform::FileOperation::Kind::Write,
                                  std::errc::no_space_on_device},
                      FileFailure{"ReadOnly", platform::FileOperation::Kind::Write,
                                  std::errc::read_only_file_system},
                      FileFailure{"SyncFails", platform::FileOperation::Kind::Sync,
                                  std::errc::io_error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SnapshotFailureTest, ARestoreThatCannotWriteChangesNoBox) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    const Snapshot ann = wait(zorv->writeSnapshot(kNow));
    wait(user.put("name", "Bea"));
    wait(user.close());
    const auto filesBefore = boxFiles();
    const auto backupsBefore = backupNames();
    const FileFailure failure = GetParam();
    platform::setFileFaultForTesting(
        [failure](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.kind == failure.failing) return std::make_error_code(failure.error);
            return std::nullopt;
        });
    auto failed = zorv->restoreSnapshot(ann.name, kNow);
    loop.runUntil([&] { return failed.isReady(); });
    platform::setFileFaultForTesting({});
    ASSERT_TRUE(failed.hasError());
    try {
        failed.get();
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::FileSystemFailure) << error.message();
        // The data folder, never the staging folder under "backups".
        EXPECT_NE(error.message().find(platform::utf8Text(dir)), std::string::npos)
            << error.message();
        EXPECT_EQ(error.message().find(".tmp-"), std::string::npos) << error.message();
    }
    EXPECT_EQ(boxFiles(), filesBefore);
    EXPECT_EQ(backupNames(), backupsBefore);
    EXPECT_EQ(open("user").get("name"), Value("Bea"));
}

TEST_F(SnapshotTest, BackupsInTheWayOfItsFolderIsAnError) {
    std::ofstream(file("backups")) << "not a folder";
    Box<Value> user = open("user");
    auto failed = zorv->writeSnapshot(kNow);
    loop.runUntil([&] { return failed.isReady(); });
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(zorvErrorOf([&] { failed.get(); }).rfind("Could not write the snapshot", 0), 0u);
    auto listed = zorv->listSnapshots();
    loop.runUntil([&] { return listed.isReady(); });
    EXPECT_TRUE(listed.get().empty());
}

TEST_F(SnapshotTest, ToolSnapshotRefusesWhileABoxIsOpen) {
    Box<Value> user = open("user");
    wait(user.put("name", "Ann"));
    try {
        writeSnapshot(dir, kNow);
        ADD_FAILURE() << "snapshot taken while open";
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::BoxInUse);
    }
    EXPECT_FALSE(std::filesystem::exists(backups() / snapshotName(localSnapshotTime(kNow))));
    wait(user.close());
    const Snapshot snapshot = writeSnapshot(dir, kNow);
    EXPECT_EQ(contentsOf(snapshot.folder / "user.zorv"), (Entries{{"name", "Ann"}}));
    // The locks it took are gone with it.
    EXPECT_FALSE(std::filesystem::exists(file("user.lock")));
    EXPECT_EQ(open("user").get("name"), Value("Ann"));
}

#if defined(ZORV_HAVE_CHILD_PROCESS) && !defined(_WIN32)

// The entries a box held after the first n writes of the kill sequence, for some n; the n.
std::int64_t expectStateAfterSomeWrites(const Entries& entries) {
    std::map<std::int64_t, std::int64_t> writeOfKey;
    std::int64_t last = -1;
    for (const auto& [key, value] : entries) {
        const std::string text = value.asString();
        const std::int64_t write = std::stoll(text.substr(0, text.find(':')));
        EXPECT_EQ(text, valueFor(write));
        EXPECT_EQ(key, Key(write % kKeyCount));
        writeOfKey[write % kKeyCount] = write;
        last = std::max(last, write);
    }
    const std::int64_t n = last + 1;
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(std::min(n, kKeyCount)));
    for (const auto& [key, write] : writeOfKey) {
        EXPECT_EQ(write, key + (n - 1 - key) / kKeyCount * kKeyCount) << "key " << key;
    }
    return n;
}

int killRuns() {
    const char* runs = std::getenv("ZORV_KILL_RUNS");
    return runs ? std::atoi(runs) : 100;
}

TEST_F(SnapshotTest, KilledWhileWritingSnapshotsLeavesOnlyCompleteOnes) {
    const char* seedText = std::getenv("ZORV_KILL_SEED");
    const std::uint32_t seed = seedText
                                   ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                                   : std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "replay with ZORV_KILL_SEED=" << seed);
    std::mt19937 random(seed);
    std::int64_t snapshotsSeen = 0;
    for (int run = 0; run < killRuns(); ++run) {
        {
            ChildProcess child({ZORV_BOX_HELPER, "snapshot-loop", platform::utf8Text(dir),
                                run % 2 == 0 ? "await" : "queue"});
            const int reports = std::uniform_int_distribution<int>(1, 3)(random);
            for (int i = 0; i < reports; ++i) ASSERT_TRUE(child.readLine().has_value());
            volatile int spin = std::uniform_int_distribution<int>(0, 400000)(random);
            while (spin > 0) spin = spin - 1;
            child.kill();
            EXPECT_EQ(child.waitForExit(), -1);
        }
        // The box itself: a prefix of its writes, as after any kill.
        open(kKillBox);
        const Entries boxNow = contentsOfBox(kKillBox);
        const std::int64_t written = expectStateAfterSomeWrites(boxNow);
        for (const std::string& name : backupNames()) {
            if (name.starts_with(".tmp-")) continue;
            ASSERT_TRUE(parseSnapshotName(name)) << name;
            const auto snapshotFile = backups() / name / (std::string(kKillBox) + ".zorv");
            ASSERT_TRUE(std::filesystem::exists(snapshotFile)) << name;
            const Entries held = contentsOf(snapshotFile);
            const std::int64_t taken = expectStateAfterSomeWrites(held);
            EXPECT_EQ(taken % kWritesPerSnapshot, 0) << name;
            EXPECT_LE(taken, written) << name;
            ++snapshotsSeen;
        }
        if (HasFailure()) FAIL() << "after run " << run;
        restart();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    EXPECT_GT(snapshotsSeen, 0);
}

#endif

}  // namespace
}  // namespace zorv::testing
