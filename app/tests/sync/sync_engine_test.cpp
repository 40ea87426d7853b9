// The sync engine against real servers, Radicale with a log-in and Xandikos, each started afresh
// for every test, with python3-caldav as another device on the same account: a data folder of
// the program's own is synced with them, and what the records, the server and the sync log hold
// after each pass is checked.

#include "features/sync/sync_engine.h"

#include <gtest/gtest.h>
#include <zorv/zorv.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "caldav_servers.h"
#include "data_folder.h"
#include "features/boxes/boxes.h"
#include "features/sync/synced_copies.h"
#include "features/tags/data/tag_operations.h"
#include "records/box_list.h"
#include "records/deletion_traces.h"
#include "records/event_loop_wait.h"
#include "server_fixture.h"
#include "sync_test_support.h"

namespace zephron::sync {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::allValues;
using testing::Component;
using testing::parsed;
using testing::propertyText;
using testing::ScopedSystemZone;
using testing::todoOf;
using zephron::testing::CalDavServerKind;
using zephron::testing::CalDavTestServer;
using zephron::testing::runOtherClient;

// The moment every test starts at; deadlines lie after it.
const LocalDateTime kNow = LocalDateTime{local_days{year{2030} / May / 13}} + 10h;

// Stamps a change as the user's, made at `now`. Tests pass kNow plus some hours, so which side
// changed last follows from numbers in the test and not from the machine's clock.
ChangeContext at(LocalDateTime now) { return ChangeContext{now, ChangeOrigin::User}; }

// Gives each test a server, a storage folder and a data folder of its own. The suites derived from
// it add nothing and exist to be instantiated with their own list of servers. A typical test calls
// syncedErrands(), changes one side or both, calls sync(), then checks the records in memory, the
// stored copies and what the server itself returns.
class SyncEngineTest : public ::testing::TestWithParam<CalDavServerKind> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(serverFolder_.isValid());
        server_ = std::make_unique<CalDavTestServer>(GetParam(), serverFolder_.path());
        const QString error = server_->start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        openFolder();
    }
    void TearDown() override { closeFolder(); }

    // Opens a fresh data folder, as another machine's.
    void openFolder() {
        // Earlier folders stay in the vector until the test ends, so a closed folder still exists
        // on disk and back() is the one opened last. Close the open folder before calling this a
        // second time.
        folders_.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_TRUE(folders_.back()->isValid());
        testing::openDataFolder(folders_.back()->path());
    }
    void closeFolder() { testing::closeDataFolder(); }

    DavAccount account() const {
        return {server_->baseUrl(), server_->user(), server_->password()};
    }

    // One pass with `account`, whatever its outcome.
    SyncReport syncWith(const DavAccount& account) {
        // The engine's clock stands still at kNow, even when a test edits at kNow + 5h. So the
        // order of two edits is judged by their own stamps and the moment of the pass does not
        // decide it.
        SyncEngine engine({account,
                           {},
                           [] { return kNow; },
                           newRecordId,
                           [] { return std::string("assets/rath"); }});
        std::optional<SyncReport> report;
        // Connected before syncNow(), so that the report is caught however soon the pass ends.
        QObject::connect(&engine, &SyncEngine::finished,
                         [&report](const SyncReport& done) { report = done; });
        EXPECT_TRUE(engine.syncNow());
        // Runs the event loop until the report arrives, for at most two minutes. On a timeout the
        // test is marked failed and an empty SyncReport is returned, so callers need no special
        // case.
        EXPECT_TRUE(QTest::qWaitFor([&report] { return report.has_value(); }, 120'000));
        // Pending writes are flushed and queued events delivered before returning, because the
        // tests read the boxes and models right after a pass. log_ is replaced by each pass and
        // not added to.
        waitOnEventLoop(zorv::Zorv().flush());
        QCoreApplication::processEvents();
        log_ = engine.log();
        return report.value_or(SyncReport{});
    }

    // One pass that must succeed.
    SyncReport sync() {
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning
        // void. After a failed pass the test therefore goes on with the report it got.
        const SyncReport report = syncWith(account());
        EXPECT_FALSE(report.error) << report.error->detail;
        return report;
    }

    static std::shared_ptr<TagModel> tagNamed(const std::string& name) {
        for (const auto& tag : Boxes::getTags().values()) {
            if (tag->tagName == name) return tag;
        }
        return nullptr;
    }
    // Looks through every tag, because a pass or an edit may have moved the task. A null result is
    // how the tests see that a task is gone, so check for it before using the pointer.
    static std::shared_ptr<TaskModel> taskWithUid(const std::string& uid) {
        for (const auto& tag : Boxes::getTags().values()) {
            for (const auto& task : tag->tasks) {
                if (task->uid == uid) return task;
            }
        }
        return nullptr;
    }
    // Counts over all tags, so that a duplicate which landed in a different tag is noticed too.
    static int taskCount() {
        int count = 0;
        for (const auto& tag : Boxes::getTags().values()) count += int(tag->tasks.size());
        return count;
    }

    // Reads the stored sync state anew on each call, which makes a kept result a snapshot to
    // compare with a later one.
    static SyncedCopies copies() {
        return readSyncedCopies(zorv::Zorv().box<zorv::Value>(std::string(kSyncStateBox)));
    }
    // at() throws when the tag has no stored copy, so call this only after a pass has given the
    // tag its calendar.
    static std::string calendarOf(const TagModel& tag) { return copies().tags.at(tag.uid).href; }

    // A tag "Errands" with the tasks titled `titles`, due 2030-06-01 09:00, synced once.
    std::shared_ptr<TagModel> syncedErrands(std::vector<std::string> titles) {
        // The null tag makes the first addTask create "Errands"; each later call passes on the tag
        // it got back, so all titles end up in one tag.
        std::shared_ptr<TagModel> tag;
        for (const std::string& title : titles) {
            tag = addTask(tag, "Errands", "assets/rath",
                          {.title = title, .deadline = {"2030-06-01", "09:00"}}, at(kNow))
                      .tag;
        }
        const SyncReport first = sync();
        // The count must match exactly, so this also fails when something left from an earlier
        // round of a loop is uploaded along with the new tasks.
        EXPECT_EQ(first.counts.uploaded, int(titles.size()));
        return tag;
    }

    // Acts as the second device. The first argument is the command (get, set, put or delete),
    // followed by the calendar and the task's uid; "set" also takes a property, its value and the
    // LAST-MODIFIED time.
    zephron::testing::OtherClientRun other(const QStringList& arguments) {
        auto run = runOtherClient(*server_, arguments);
        EXPECT_TRUE(run.ok) << arguments.join(' ').toStdString() << ": "
                            << run.errors.toStdString();
        return run;
    }

    // Asks the server directly, so the answer does not depend on what the engine believes it
    // wrote. A failed listing yields an empty vector but also fails the test, so a check for
    // emptiness cannot pass unnoticed.
    std::vector<ResourceVersion> resourcesOn(const std::string& calendar) {
        CalDavClient client(account());
        auto listed = client.listResources(calendar);
        EXPECT_TRUE(listed.ok());
        return listed.ok() ? listed.value() : std::vector<ResourceVersion>{};
    }

    bool logNames(const std::string& text) const {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order: the server goes before the folder that holds its
    // storage.
    QTemporaryDir serverFolder_;
    std::unique_ptr<CalDavTestServer> server_;
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
    std::vector<std::string> log_;
};

TEST_P(SyncEngineTest, TheFirstSyncUploadsAndTheNextOnesWriteNothingAndMakeNoDuplicates) {
    const std::shared_ptr<TagModel> tag = syncedErrands({"Buy milk", "Post letter"});
    const std::string calendar = calendarOf(*tag);
    EXPECT_EQ(resourcesOn(calendar).size(), 2u);
    const auto seen = other(
        {"get", QString::fromStdString(calendar), QString::fromStdString(tag->tasks[0]->uid)});
    EXPECT_NE(seen.output.indexOf("SUMMARY:Buy milk"), -1) << seen.output.toStdString();

    // Two passes, because the first could leave a state behind that makes the next one write
    // again.
    for (int pass = 0; pass < 2; ++pass) {
        const SyncReport again = sync();
        EXPECT_EQ(again.counts.uploaded, 0) << "pass " << pass;
        EXPECT_EQ(again.counts.downloaded, 0) << "pass " << pass;
        EXPECT_EQ(again.counts.deletedOnServer + again.counts.deletedHere, 0) << "pass " << pass;
    }
    EXPECT_LE(sync().requests, 2) << "a pass with nothing changed reads the calendars alone";
    other({"set", QString::fromStdString(calendar), QString::fromStdString(tag->tasks[1]->uid),
           "SUMMARY", "Post two letters", "20300513T120000Z"});
    const SyncReport changedThere = sync();
    EXPECT_EQ(changedThere.counts.downloaded, 1);
    // A change just brought in must not be taken for an edit made here and sent back.
    EXPECT_EQ(changedThere.counts.uploaded, 0);
    EXPECT_LE(changedThere.requests, 4) << "one task changed there is brought in with few requests";
    // `tag` was obtained before the pass, so this also checks that the change reaches the tag
    // object already in memory and not just a newly loaded one.
    EXPECT_EQ(tag->tasks[1]->title, "Post two letters");
    EXPECT_EQ(resourcesOn(calendar).size(), 2u);
    EXPECT_EQ(taskCount(), 2);

    // Another machine's first sync takes both in, once.
    closeFolder();
    openFolder();
    sync();
    // The second pass on the new machine shows that the tasks it has just downloaded are
    // recognised as known: still two here, and still two on the server.
    sync();
    const std::shared_ptr<TagModel> there = tagNamed("Errands");
    ASSERT_NE(there, nullptr);
    ASSERT_EQ(there->tasks.size(), 2u);
    EXPECT_EQ(there->pendingCount, 2);
    EXPECT_EQ(resourcesOn(calendar).size(), 2u);
}

// One task edited here (its title, at kNow + `localHours`) and on the server by another device
// (one property, LAST-MODIFIED at kNow + `serverHours`, the zone being UTC).
struct ConcurrentEdit {
    const char* name;
    const char* property;
    const char* serverValue;
    int localHours;
    int serverHours;
    const char* expectedTitle;
    // "none" is what descriptionText() is expected to give for a task without a description.
    const char* expectedDescription;
    // What the sync log must name, empty when the merge had nothing to tell.
    const char* logged;
};

// Merging goes field by field, and times matter only when both sides changed the same field. In
// the second row the title is changed here at 11:00 and there at 13:00, so "Buy soy milk" stays
// and "Buy oat milk" is logged. In the third row it is 15:00 here against 11:00 there, and the
// outcome is reversed.
const ConcurrentEdit kConcurrentEdits[] = {
    {"DifferentFieldsBothSurvive", "DESCRIPTION", "from the phone", 1, 2, "Buy oat milk",
     "from the phone", ""},
    {"SameFieldTheServersLaterChangeWins", "SUMMARY", "Buy soy milk", 1, 3, "Buy soy milk", "none",
     "\"Buy oat milk\""},
    {"SameFieldThisMachinesLaterChangeWins", "SUMMARY", "Buy soy milk", 5, 1, "Buy oat milk",
     "none", "\"Buy soy milk\""},
};

class ConcurrentEditTest : public SyncEngineTest {};

TEST_P(ConcurrentEditTest, EachFieldTakesTheSideThatChangedItOrTheLaterChange) {
    // With the zone at UTC, kNow is 10:00Z and the local edit times can be compared with the
    // server's stamps as written. In another zone the order of the two edits could flip.
    ScopedSystemZone utcZone("UTC");
    for (const ConcurrentEdit& edit : kConcurrentEdits) {
        SCOPED_TRACE(edit.name);
        const std::shared_ptr<TagModel> tag = syncedErrands({std::string("Milk ") + edit.name});
        const std::string uid = tag->tasks[0]->uid;
        // editTask reports success with a false result, hence ASSERT_FALSE here and in the other
        // tests.
        ASSERT_FALSE(editTask(*tag, *tag->tasks[0], *tag,
                              {.title = "Buy oat milk", .deadline = {"2030-06-01", "09:00"}},
                              at(kNow + hours(edit.localHours))));
        // serverHours = 3 gives 20300513T130000Z. The hour must stay two digits and below 24, so
        // rows may use 0 to 13.
        const std::string serverTime =
            "20300513T" + std::to_string(10 + edit.serverHours) + "0000Z";
        other({"set", QString::fromStdString(calendarOf(*tag)), QString::fromStdString(uid),
               edit.property, edit.serverValue, QString::fromStdString(serverTime)});

        sync();
        const std::shared_ptr<TaskModel> task = taskWithUid(uid);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->title, edit.expectedTitle);
        EXPECT_EQ(task->descriptionText(), edit.expectedDescription);
        if (*edit.logged) EXPECT_TRUE(logNames(edit.logged)) << "the value given up is told";
        // The message is evaluated only when the check fails, that is when the log has a first
        // line to show.
        if (!*edit.logged) EXPECT_TRUE(log_.empty()) << log_.front();

        // The server holds the merge too: another machine reads the same.
        const auto seen =
            other({"get", QString::fromStdString(calendarOf(*tag)), QString::fromStdString(uid)});
        EXPECT_NE(seen.output.indexOf(QString("SUMMARY:") + edit.expectedTitle), -1)
            << seen.output.toStdString();
        EXPECT_EQ(sync().counts.uploaded, 0) << "the merge is settled in one pass";

        // Clears the ground for the next row, which creates "Errands" again: the tag goes on both
        // sides, and the log goes from memory and from the sync state box, where it is stored
        // under "log". Otherwise a line from this row could satisfy or spoil the next row's check.
        deleteTag(*tag, at(kNow));
        sync();
        log_.clear();
        waitOnEventLoop(zorv::Zorv().box<zorv::Value>(std::string(kSyncStateBox)).deleteKey("log"));
    }
}

TEST_P(SyncEngineTest, ATaskDeletedOnTheServerGoesHereUnlessItWasEditedHere) {
    // "Stays" is needed: without it the two deletions would leave the calendar empty, which the
    // engine treats as trouble and answers by deleting nothing here, as CalendarLossTest shows.
    const std::shared_ptr<TagModel> tag = syncedErrands({"Edited here", "Untouched", "Stays"});
    const std::string edited = tag->tasks[0]->uid;
    const std::string untouched = tag->tasks[1]->uid;
    const std::string calendar = calendarOf(*tag);
    ASSERT_FALSE(editTask(*tag, *tag->tasks[0], *tag,
                          {.title = "Edited here, later", .deadline = {"2030-06-01", "09:00"}},
                          at(kNow + 1h)));
    other({"delete", QString::fromStdString(calendar), QString::fromStdString(edited)});
    other({"delete", QString::fromStdString(calendar), QString::fromStdString(untouched)});

    const SyncReport report = sync();
    ASSERT_NE(taskWithUid(edited), nullptr) << "an edit beats a deletion there";
    EXPECT_EQ(taskWithUid(edited)->title, "Edited here, later");
    EXPECT_EQ(taskWithUid(untouched), nullptr);
    EXPECT_EQ(report.counts.deletedHere, 1);
    EXPECT_TRUE(logNames("deleted on the server and changed here"));
    // The comma is looked for as "\," because iCalendar escapes commas in text values.
    EXPECT_NE(other({"get", QString::fromStdString(calendar), QString::fromStdString(edited)})
                  .output.indexOf("SUMMARY:Edited here\\, later"),
              -1)
        << "and it is on the server again";

    // The other way round: deleted here, the server's copy goes too.
    deleteTask(*tag, *tag->tasks[1], at(kNow + 2h));
    // Two tasks were left after the last pass, the edited one and "Stays". One was just deleted
    // here, so one resource must remain on the server.
    EXPECT_EQ(sync().counts.deletedOnServer, 1);
    EXPECT_EQ(resourcesOn(calendar).size(), 1u);
}

TEST_P(SyncEngineTest, ATaskDeletedHereAndEditedThereComesBack) {
    const std::shared_ptr<TagModel> tag = syncedErrands({"Deleted here", "Other"});
    // Copied before the deletion, since the task is no longer in the tag afterwards and the uid is
    // the way to find it again.
    const std::string uid = tag->tasks[0]->uid;
    deleteTask(*tag, *tag->tasks[0], at(kNow + 1h));
    other({"set", QString::fromStdString(calendarOf(*tag)), QString::fromStdString(uid), "SUMMARY",
           "Edited there", "20300513T120000Z"});

    const SyncReport report = sync();
    ASSERT_NE(taskWithUid(uid), nullptr) << "an edit there beats the deletion here";
    EXPECT_EQ(taskWithUid(uid)->title, "Edited there");
    EXPECT_EQ(report.counts.deletedOnServer, 0);
    EXPECT_TRUE(logNames("deleted here and changed on the server"));
    EXPECT_EQ(resourcesOn(calendarOf(*tag)).size(), 2u);
}

// Xandikos has no log-in: the password's case runs on Radicale.
class LoginTest : public SyncEngineTest {};

TEST_P(LoginTest, AWrongPasswordChangesNothingAndNoPasswordIsStored) {
    const std::shared_ptr<TagModel> tag = syncedErrands({"Buy milk"});
    ASSERT_FALSE(editTask(*tag, *tag->tasks[0], *tag,
                          {.title = "Buy oat milk", .deadline = {"2030-06-01", "09:00"}},
                          at(kNow + 1h)));
    // A refused pass must leave these copies alone. They tell the next pass what was last agreed
    // with the server; had they moved on to the edited title, the edit would no longer look like
    // something to send.
    const SyncedCopies before = copies();

    const SyncReport refused = syncWith({server_->baseUrl(), server_->user(), "not the password"});
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind, DavErrorKind::WrongCredentials);
    EXPECT_EQ(tag->tasks[0]->title, "Buy oat milk");
    EXPECT_EQ(copies().tags, before.tags);
    EXPECT_EQ(copies().tasks, before.tasks);

    // The next pass with the right one sends the edit; no file of the folder holds the password.
    EXPECT_EQ(sync().counts.uploaded, 1);
    // The folder is closed before its files are read, so that the search covers what the program
    // leaves on disk.
    closeFolder();
    const QDir folder(folders_.back()->path());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().indexOf(QByteArray::fromStdString(server_->password())), -1)
            << name.toStdString();
    }
    // TearDown closes a folder, so one is opened again here.
    openFolder();
}

// What a run of `zephron-data sync` printed and returned.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

TEST_P(LoginTest, TheDataToolSyncsAFolderWithThePasswordFromItsEnvironmentOrInput) {
    // This task has never been synced, which is why the tool's first run must upload 1 and its
    // second run 0.
    addTask(nullptr, "Errands", "assets/rath", {.title = "Buy milk"}, at(kNow));
    const QString folder = folders_.back()->path();
    const auto runTool = [&](const QString& password, bool inEnvironment) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The variable is removed from the inherited environment first. If the machine running the
        // tests had it set, the runs meant to read the password from input might take it from
        // there.
        environment.remove(QStringLiteral("ZEPHRON_SYNC_PASSWORD"));
        if (inEnvironment) environment.insert(QStringLiteral("ZEPHRON_SYNC_PASSWORD"), password);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(ZEPHRON_DATA_BINARY),
                   {"sync", "--dir", folder, "--server", QString::fromStdString(server_->baseUrl()),
                    "--user", QString::fromStdString(server_->user())});
        if (!inEnvironment) tool.write((password + "\n").toUtf8());
        // Ends the tool's input, so a tool waiting for more of it sees the end and does not hang
        // until the timeout.
        tool.closeWriteChannel();
        EXPECT_TRUE(tool.waitForFinished(120'000));
        return ToolRun{tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                       QString::fromUtf8(tool.readAllStandardError())};
    };
    const QString password = QString::fromStdString(server_->password());

    // The test process still has the folder open at this point, so the tool must refuse even with
    // the right password; closeFolder() below lets it in.
    const ToolRun held = runTool(password, true);
    EXPECT_EQ(held.status, 1) << "refused while the folder is held";
    EXPECT_NE(held.err.indexOf("in use"), -1) << held.err.toStdString();

    closeFolder();
    const ToolRun first = runTool(password, true);
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    // The comma is part of the search text, so that a count such as 10 or 12 does not match.
    EXPECT_NE(first.out.indexOf("\"uploaded\": 1,"), -1) << first.out.toStdString();
    const ToolRun second = runTool(password, false);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_NE(second.out.indexOf("\"uploaded\": 0,"), -1) << second.out.toStdString();
    const ToolRun refused = runTool("not the password", false);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.indexOf("password"), -1) << refused.err.toStdString();
    EXPECT_EQ(refused.err.indexOf("not the password"), -1) << "never repeated";
    openFolder();
}

TEST_P(SyncEngineTest, ATaskMovedToAnotherTagMovesToThatTagsCalendar) {
    const std::shared_ptr<TagModel> errands = syncedErrands({"Buy milk"});
    const std::shared_ptr<TagModel> home =
        addTask(nullptr, "Home", "assets/rath", {.title = "Water plants"}, at(kNow)).tag;
    // "Home" needs a pass of its own before the move, so that its calendar exists and
    // calendarOf(*home) has a copy to read.
    sync();
    const std::string uid = errands->tasks[0]->uid;
    // The third argument is the tag the task ends up in. Other tests pass the task's own tag
    // there; passing `home` is what makes this edit a move.
    ASSERT_FALSE(editTask(*errands, *errands->tasks[0], *home,
                          {.title = "Buy milk", .deadline = {"2030-06-01", "09:00"}},
                          at(kNow + 1h)));
    // Meanwhile another device changes it where it was.
    other({"set", QString::fromStdString(calendarOf(*errands)), QString::fromStdString(uid),
           "DESCRIPTION", "from the phone", "20300513T120000Z"});
    sync();
    EXPECT_TRUE(resourcesOn(calendarOf(*errands)).empty());
    // "Water plants" and the moved task. The move has to carry along the description written
    // meanwhile to the copy in the old calendar, so simply uploading the local task and deleting
    // the old resource would fail the checks below.
    EXPECT_EQ(resourcesOn(calendarOf(*home)).size(), 2u);
    const QString moved =
        other({"get", QString::fromStdString(calendarOf(*home)), QString::fromStdString(uid)})
            .output;
    EXPECT_NE(moved.indexOf("SUMMARY:Buy milk"), -1) << moved.toStdString();
    EXPECT_NE(moved.indexOf("DESCRIPTION:from the phone"), -1) << moved.toStdString();
    ASSERT_NE(taskWithUid(uid), nullptr);
    EXPECT_EQ(taskWithUid(uid)->descriptionText(), "from the phone");
    EXPECT_EQ(sync().counts.uploaded, 0);
    EXPECT_EQ(taskCount(), 2);
}

TEST_P(SyncEngineTest, AServerThatIsDownLosesNothingAndTheNextSyncCompletes) {
    const std::shared_ptr<TagModel> tag = syncedErrands({"Buy milk"});
    ASSERT_FALSE(editTask(*tag, *tag->tasks[0], *tag,
                          {.title = "Buy oat milk", .deadline = {"2030-06-01", "09:00"}},
                          at(kNow + 1h)));
    // Stopping leaves the storage folder in place, so the later start() serves the same calendars,
    // and the pending edit is the one thing left to upload.
    server_->stop();
    const SyncReport down = syncWith(account());
    ASSERT_TRUE(down.error);
    EXPECT_EQ(down.error->kind, DavErrorKind::Unreachable);
    EXPECT_EQ(tag->tasks[0]->title, "Buy oat milk");

    ASSERT_TRUE(server_->start().isEmpty());
    EXPECT_EQ(sync().counts.uploaded, 1);
    EXPECT_NE(other({"get", QString::fromStdString(calendarOf(*tag)),
                     QString::fromStdString(tag->tasks[0]->uid)})
                  .output.indexOf("SUMMARY:Buy oat milk"),
              -1);
}

class CalendarLossTest : public SyncEngineTest {};

TEST_P(CalendarLossTest, AnEmptiedOrRemovedCalendarDeletesNothingHereUntilTheUserChooses) {
    for (const CalendarTrouble trouble : {CalendarTrouble::Emptied, CalendarTrouble::Gone}) {
        SCOPED_TRACE(trouble == CalendarTrouble::Emptied ? "emptied" : "removed");
        const std::shared_ptr<TagModel> tag = syncedErrands({"One", "Two", "Three"});
        const std::string calendar = calendarOf(*tag);
        // The two troubles differ on the server: "emptied" leaves a calendar without tasks,
        // "removed" takes away the calendar itself. Either could be mistaken for the user deleting
        // three tasks on another device.
        if (trouble == CalendarTrouble::Emptied) {
            for (const auto& task : tag->tasks) {
                other({"delete", QString::fromStdString(calendar),
                       QString::fromStdString(task->uid)});
            }
        } else {
            CalDavClient client(account());
            ASSERT_TRUE(client.deleteCalendar(calendar).ok());
        }
        // The second pass matters most: if the first had stored the empty calendar as the agreed
        // state, the next would no longer report the problem or might delete the tasks here.
        for (int pass = 0; pass < 2; ++pass) {
            const SyncReport report = sync();
            EXPECT_EQ(tag->tasks.size(), 3u) << "pass " << pass;
            EXPECT_EQ(report.counts.deletedHere, 0);
            EXPECT_EQ(report.problems,
                      (std::vector<CalendarProblem>{{tag->uid, "Errands", trouble}}))
                << "pass " << pass << ": told, every time, until the user chooses";
        }
        // "Upload again" sends every task back; "delete here" then deletes the tag on both sides.
        waitOnEventLoop(SyncEngine::uploadAgain({tag->uid, "Errands", trouble}));
        const SyncReport uploaded = sync();
        EXPECT_EQ(uploaded.counts.uploaded, 3);
        EXPECT_TRUE(uploaded.problems.empty());
        // Read again and not reused from `calendar`, because the upload may have had to create a
        // calendar anew.
        const std::string again = calendarOf(*tag);
        EXPECT_EQ(resourcesOn(again).size(), 3u);
        EXPECT_EQ(sync().counts.uploaded, 0);

        deleteTag(*tag, at(kNow));
        const SyncReport deleted = sync();
        // A calendar that disappears because its tag was deleted here is no trouble and must not
        // be reported as one. The deletion also lets the second round start without an "Errands"
        // tag.
        EXPECT_TRUE(deleted.problems.empty());
        CalDavClient client(account());
        auto calendars = client.listCalendars(server_->homeUrl());
        ASSERT_TRUE(calendars.ok());
        for (const CalendarCollection& calendar : calendars.value()) {
            EXPECT_NE(calendar.url, again) << "the calendar went with the tag";
        }
    }
}

TEST_P(SyncEngineTest, WhatAnotherDeviceWritesComesHereAndItsOwnPartsSurviveOurUpdate) {
    ScopedSystemZone berlin("Europe/Berlin");
    const std::shared_ptr<TagModel> tag = syncedErrands({"Post letter"});
    const QString calendar = QString::fromStdString(calendarOf(*tag));
    other({"put", calendar, "other-1", "Buy milk"});
    // A calendar another device made, with a task in it, is a tag here.
    CalDavClient client(account());
    // Created by a plain client and not by the engine, so there is no stored copy of it, and the
    // pass has to discover it from the server's list of calendars.
    const std::string garden = memberUrl(server_->homeUrl(), "garden", true);
    ASSERT_TRUE(client.createCalendar(garden, {std::string("Garden"), std::nullopt}).ok());
    other({"put", QString::fromStdString(garden), "other-2", "Sow beans"});

    sync();
    const std::shared_ptr<TaskModel> milk = taskWithUid("other-1");
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->title, "Buy milk");
    // In May New York is at UTC-4 and Berlin at UTC+2, so 09:00 becomes 13:00 UTC and then 15:00.
    EXPECT_EQ(milk->deadlineText(), "2024-05-15 15:00") << "09:00 in New York is 15:00 here";
    EXPECT_EQ(milk->remindBefore, 30);
    EXPECT_EQ(tag->tasks.size(), 2u);
    const std::shared_ptr<TagModel> gardenTag = tagNamed("Garden");
    ASSERT_NE(gardenTag, nullptr);
    ASSERT_EQ(gardenTag->tasks.size(), 1u);
    EXPECT_EQ(gardenTag->tasks[0]->uid, "other-2");

    // The deadline and reminder are repeated with the values the task already has, so the title is
    // the only field that differs. That is what lets the checks below demand that everything else
    // stays as the other device wrote it.
    ASSERT_FALSE(
        editTask(*tag, *milk, *tag,
                 {.title = "Buy oat milk", .deadline = {"2024-05-15", "15:00"}, .remindBefore = 30},
                 at(kNow + 1h)));
    EXPECT_EQ(sync().counts.uploaded, 1);
    EXPECT_EQ(taskCount(), 3) << "a known identifier updates, never adds";
    const std::string seen = other({"get", calendar, "other-1"}).output.toStdString();
    const Component parsedCopy = parsed(seen);
    ASSERT_TRUE(parsedCopy) << seen;
    icalcomponent* todo = todoOf(parsedCopy);
    ASSERT_NE(todo, nullptr) << seen;
    EXPECT_EQ(propertyText(todo, ICAL_SUMMARY_PROPERTY), "SUMMARY:Buy oat milk");
    EXPECT_EQ(propertyText(todo, ICAL_X_PROPERTY), "X-OTHER-CLIENT:kept by every client");
    EXPECT_EQ(allValues(todo, ICAL_CATEGORIES_PROPERTY), "errands,home");
    // The unchanged deadline keeps its New York form although it is shown here as 15:00 Berlin
    // time; rewriting it would alter the other device's data.
    EXPECT_EQ(propertyText(todo, ICAL_DUE_PROPERTY), "DUE;TZID=America/New_York:20240515T090000");
    // A task here has a single remindBefore value while the other device's copy carries two
    // alarms, so an update built from the local fields alone would lose one.
    EXPECT_EQ(icalcomponent_count_components(todo, ICAL_VALARM_COMPONENT), 2) << seen;
}

TEST_P(SyncEngineTest, ADeadlineKeepsItsWallTimeInTheMachinesZone) {
    ScopedSystemZone tokyo("Asia/Tokyo");
    const std::shared_ptr<TagModel> tag = syncedErrands({"Dentist"});
    const std::string seen = other({"get", QString::fromStdString(calendarOf(*tag)),
                                    QString::fromStdString(tag->tasks[0]->uid)})
                                 .output.toStdString();
    EXPECT_NE(seen.find("DUE;TZID=Asia/Tokyo:20300601T090000"), std::string::npos) << seen;
    // iCalendar requires a definition for each TZID used, so the zone must travel with the
    // deadline.
    EXPECT_NE(seen.find("BEGIN:VTIMEZONE"), std::string::npos) << seen;

    closeFolder();
    openFolder();
    sync();
    const std::shared_ptr<TagModel> there = tagNamed("Errands");
    ASSERT_NE(there, nullptr);
    ASSERT_EQ(there->tasks.size(), 1u);
    EXPECT_EQ(there->tasks[0]->deadlineText(), "2030-06-01 09:00");
    EXPECT_EQ(sync().counts.uploaded, 0) << "the deadline read back is the one written";
}

TEST_P(SyncEngineTest, AWriteRefusedBecauseTheServerChangedMeanwhileIsMerged) {
    ScopedSystemZone utcZone("UTC");
    const std::shared_ptr<TagModel> tag = syncedErrands({"Buy milk"});
    const std::string uid = tag->tasks[0]->uid;
    const std::string calendar = calendarOf(*tag);
    ASSERT_FALSE(editTask(*tag, *tag->tasks[0], *tag,
                          {.title = "Buy oat milk", .deadline = {"2030-06-01", "09:00"}},
                          at(kNow + 1h)));
    other({"set", QString::fromStdString(calendar), QString::fromStdString(uid), "DESCRIPTION",
           "from the phone", "20300513T120000Z"});
    // The change lands after the pass looked at the calendar: the copies take the calendar's
    // new mark and token as seen, so only the write can find it.
    CalDavClient client(account());
    // Listed after the other device's change, so the marks returned already include it.
    auto calendars = client.listCalendars(server_->homeUrl());
    ASSERT_TRUE(calendars.ok());
    SyncedCopies seen = copies();
    for (const CalendarCollection& listed : calendars.value()) {
        if (listed.url != calendar) continue;
        // Only the calendar's mark and token move forward; the copies of the tasks stay as they
        // were. The pass then sees nothing new in the calendar, sends the title on the strength of
        // the outdated task copy, and learns of the description when the write is refused.
        SyncedCopies pretended = seen;
        pretended.tags.at(tag->uid).changeMark = listed.changeMark();
        pretended.tags.at(tag->uid).syncToken = listed.syncToken.value_or("");
        auto box = zorv::Zorv().box<zorv::Value>(std::string(kSyncStateBox));
        waitOnEventLoop(writeSyncedCopies(box, seen, pretended));
    }

    // This one pass has to meet the refusal, take in the server's version, merge both edits and
    // write again.
    sync();
    EXPECT_EQ(taskWithUid(uid)->title, "Buy oat milk");
    EXPECT_EQ(taskWithUid(uid)->descriptionText(), "from the phone");
    const std::string after =
        other({"get", QString::fromStdString(calendar), QString::fromStdString(uid)})
            .output.toStdString();
    EXPECT_NE(after.find("SUMMARY:Buy oat milk"), std::string::npos) << after;
    EXPECT_NE(after.find("DESCRIPTION:from the phone"), std::string::npos) << after;
}

// Derived suites do not inherit an instantiation, so each of the four needs its own, and a new
// suite without one would run no tests. kindName supplies the server's name in the test names.
INSTANTIATE_TEST_SUITE_P(Servers, SyncEngineTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         testing::kindName);
INSTANTIATE_TEST_SUITE_P(Servers, ConcurrentEditTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         testing::kindName);
INSTANTIATE_TEST_SUITE_P(Servers, LoginTest, ::testing::Values(CalDavServerKind::Radicale),
                         testing::kindName);
INSTANTIATE_TEST_SUITE_P(Servers, CalendarLossTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         testing::kindName);

}  // namespace
}  // namespace zephron::sync
