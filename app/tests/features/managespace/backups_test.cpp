/*
 * Follows backups from the writing of a snapshot to its restore, through the real store, dialogs
 * and navigator. DailyBackup checks at the start and after each midnight whether the day has a
 * usable snapshot, and writes one if not. The backups dialog lists the snapshots, counts what they
 * hold and leads to a confirmation; a restore first saves the current data as a snapshot, then
 * replaces it, rebuilds the screen and clears the undo history. Much of this finishes on the event
 * loop, so the fixture's helpers wait for signals before a test looks. Dates derive from the
 * fixture's kNow, 2024-05-13 14:30.
 */
#include <gtest/gtest.h>
#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "editor_fixture.h"
#include "features/managespace/ui/backups_dialog.h"
#include "features/managespace/ui/backups_icon.h"
#include "features/managespace/ui/manage_column.h"
#include "features/managespace/ui/managespace.h"
#include "features/managespace/ui/record_list.h"
#include "features/managespace/ui/restore_confirmation.h"
#include "platform/file.h"
#include "records/change_history.h"
#include "records/recorded_change.h"
#include "uikit/dialog_button.h"
#include "uikit/toast.h"
#include "wiring/daily_backup.h"
#include "wiring/restore.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;
using storetest::makeTask;

// Carries the converted local time over to the system clock's own time point type, which
// writeSnapshot() is given.
std::chrono::system_clock::time_point instant(LocalDateTime local) {
    return std::chrono::system_clock::time_point(instantOf(local).time_since_epoch());
}

// The tests index this list as oldest first, the reverse of the dialog's rows.
std::vector<zorv::Snapshot> snapshots() { return waitOnEventLoop(zorv::Zorv().listSnapshots()); }

std::vector<std::string> storedTagNames() {
    std::vector<std::string> names;
    for (const auto& tag : Boxes::getTags().values()) names.push_back(tag->tagName);
    return names;
}

class BackupsTest : public EditorTest {
  protected:
    // The daily backup was given the navigator, so it has to go before the base class takes the
    // surroundings down.
    void TearDown() override {
        backup_.reset();
        EditorTest::TearDown();
    }

    // Starts the daily backup as the window's first frame does, and waits for its check.
    void startDailyBackup() {
        // On a second call the new object is built before the assignment destroys the old one, so
        // the two overlap for a moment.
        backup_ = std::make_unique<DailyBackup>(navigator_);
        waitForCheck();
    }
    void waitForCheck() {
        // Declared before the connection's context object, so it is destroyed after it and the
        // lambda never writes to a variable that is gone.
        bool checked = false;
        const QObject listening;  // ends the connection with the wait
        QObject::connect(backup_.get(), &DailyBackup::checked, &listening,
                         [&checked] { checked = true; });
        // The connection is made after the check was set off, so this relies on checked() being
        // emitted later, from the event loop. A failure here ends the helper, not the test that
        // called it.
        ASSERT_TRUE(QTest::qWaitFor([&checked] { return checked; }));
    }
    // Moves the clock past the coming midnight, where the daily backup looks again.
    void passMidnight() {
        // Lands five minutes into the next day. From 14:30 on the 13th the target is 00:05 on the
        // 14th, an advance of 9 hours 35 minutes.
        const LocalDateTime next = floor<days>(clock_.now()) + days(1) + minutes(5);
        clock_.advance(duration_cast<milliseconds>(next - clock_.now()));
    }

    // Only the time is chosen: the snapshot holds whatever the store contains at the moment of the
    // call.
    static zorv::Snapshot snapshotAt(LocalDateTime when) {
        return waitOnEventLoop(zorv::Zorv().writeSnapshot(instant(when)));
    }
    // Puts a folder where the snapshot's tags file was: a snapshot no restore can take.
    static void breakSnapshot(const zorv::Snapshot& snapshot) {
        // The file has to be removed first, as a folder cannot be created under a name already in
        // use.
        const std::filesystem::path tags = snapshot.folder / "tags.zorv";
        ASSERT_TRUE(std::filesystem::remove(tags));
        ASSERT_TRUE(std::filesystem::create_directory(tags));
    }
    // Deletes the tag `name` as the tag editor does, as a change the history can take back.
    static void deleteTag(const std::string& name) {
        for (const auto& tag : Boxes::getTags().values()) {
            // The loop does not stop at the first match; tags sharing the name would each be
            // deleted as a change of their own.
            if (tag->tagName != name) continue;
            RecordedChange change;
            change.remove(*tag);
            change.commit(QStringLiteral("Tag deleted"), ChangeImpact::Destructive);
        }
        storetest::settle();
    }

    // Returns null if the top dialog is not the backups dialog or the counting never finishes, so
    // callers assert the result before using it.
    BackupsDialog* openDialog() {
        showBackups(navigator_.currentScreen());
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        auto* dialog = frame ? qobject_cast<BackupsDialog*>(frame->content()) : nullptr;
        if (!dialog) return nullptr;
        // The figures arrive after the dialog has opened. Waiting for counted() keeps tests from
        // reading rows that are still incomplete.
        bool counted = false;
        const QObject listening;  // ends the connection with the wait
        QObject::connect(dialog, &BackupsDialog::counted, &listening,
                         [&counted] { counted = true; });
        if (!QTest::qWaitFor([&counted] { return counted; })) return nullptr;
        lookAtIt();
        return dialog;
    }
    // Null means that no confirmation is on top; tests use that both to find the question and to
    // see that it has closed.
    RestoreConfirmation* confirmationOnTop() const {
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        return frame ? qobject_cast<RestoreConfirmation*>(frame->content()) : nullptr;
    }
    // Null while another kind of screen is current, which the wait for the rebuilt screen has to
    // allow for.
    ManageSpacce* manageSpace() const {
        return qobject_cast<ManageSpacce*>(navigator_.currentScreen());
    }

    std::unique_ptr<DailyBackup> backup_;
};

TEST_F(BackupsTest, DailyBackupWritesOneSnapshotADayOfUse) {
    addTag(makeTag("Errands", {makeTask("none")}));
    startDailyBackup();
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_EQ(snapshots()[0].time.day, 13u);

    // Started again the same day (the program restarted): today has its snapshot already.
    startDailyBackup();
    EXPECT_EQ(snapshots().size(), 1u);

    // Left running past midnight, it takes the new day's snapshot.
    passMidnight();
    waitForCheck();
    ASSERT_EQ(snapshots().size(), 2u);
    // The second snapshot comes less than ten hours after the first: the calendar day decides, not
    // the time passed.
    EXPECT_EQ(snapshots()[1].time.day, 14u);
    EXPECT_EQ(Toast::current(navigator_), nullptr);
}

TEST_F(BackupsTest, DailyBackupTakesTodaysSnapshotWhenTheLastIsFromYesterday) {
    snapshotAt(kNow - days(1));
    startDailyBackup();
    const auto taken = snapshots();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].time.day, 12u);
    EXPECT_EQ(taken[1].time.day, 13u);
}

TEST_F(BackupsTest, AFailedBackupIsToldOnceAndTheProgramGoesOn) {
    // A file where the snapshots' folder belongs: every snapshot fails to be written.
    QFile blocker(folder_.filePath(QString::fromLatin1(zorv::kSnapshotsFolderName)));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    startDailyBackup();
    Toast* told = Toast::current(navigator_);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->message().startsWith("Backup failed: ")) << told->message().toStdString();
    // The first toast must be gone before the next day, or the later check for no toast would find
    // this one.
    told->dismiss();
    QCoreApplication::processEvents();

    // The next day fails again, untold; the store still takes writes.
    passMidnight();
    waitForCheck();
    // The same DailyBackup object has now failed twice, and the second failure raised no toast.
    EXPECT_EQ(Toast::current(navigator_), nullptr);
    addTag(makeTag("Still saved"));
    EXPECT_EQ(storedTagNames(), std::vector<std::string>{"Still saved"});
}

// The toast names what the user knows; the staging folder a snapshot is written in is not.
TEST_F(BackupsTest, AFailedBackupIsToldWithoutItsStagingFolder) {
    addTag(makeTag("Errands"));
    // The hook sees each file operation: returning an error makes it fail, returning nothing lets
    // it go on.
    zorv::platform::setFileFaultForTesting(
        [](const zorv::platform::FileOperation& op) -> std::optional<std::error_code> {
            const bool inBackups =
                zorv::platform::utf8Text(op.file.path()).find("/backups/") != std::string::npos;
            // Limited to writes below the backups folder, so the store's own files are left alone.
            if (inBackups && op.kind == zorv::platform::FileOperation::Kind::Write) {
                return std::make_error_code(std::errc::no_space_on_device);
            }
            return std::nullopt;
        });
    startDailyBackup();
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // fault in place for later tests.
    zorv::platform::setFileFaultForTesting({});
    Toast* told = Toast::current(navigator_);
    ASSERT_NE(told, nullptr);
    const std::string message = told->message().toStdString();
    EXPECT_TRUE(told->message().startsWith("Backup failed: ")) << message;
    // The wording of the system error differs between platforms, so it is taken from the error
    // code and not spelled out.
    EXPECT_NE(message.find(std::make_error_code(std::errc::no_space_on_device).message()),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find(".tmp-"), std::string::npos) << message;
}

TEST_F(BackupsTest, TheDialogListsEverySnapshotNewestFirstWithWhatItHolds) {
    addTag(makeTag("Errands", {makeTask("none"), makeTask("none"), makeTask("none")}));
    waitOnEventLoop(Boxes::getQuotes().add(
        std::make_shared<QuotesModel>("Be kind", "assets/alien3.png", "2024-05-02 10:00:00.000")));
    // Taken before the second tag is added, so it holds one tag and three tasks while the later
    // snapshot holds two and four. The quote is in both.
    snapshotAt(kNow - days(2));
    addTag(makeTag("Garden", {makeTask("none")}));
    snapshotAt(kNow - days(1));

    BackupsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows().size(), 2u);
    EXPECT_TRUE(dialog->status()->isHidden());
    // The figures stand for tags, tasks and quotes in that order. Just the count of one takes the
    // singular, so zero reads "0 quotes".
    const struct {
        QString date;
        SnapshotFigures figures;
        QString shown;
    } expected[] = {
        {"2024-05-12 14:30:00", {2, 4, 1}, "2 tags · 4 tasks · 1 quote"},
        {"2024-05-11 14:30:00", {1, 3, 1}, "1 tag · 3 tasks · 1 quote"},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const BackupRow* row = dialog->rows()[i];
        EXPECT_EQ(row->dateLabel()->text(), expected[i].date);
        EXPECT_EQ(row->figures(), expected[i].figures);
        EXPECT_EQ(row->figuresLabel()->text(), expected[i].shown);
        EXPECT_EQ(row->accessibleName(), expected[i].date + ": " + expected[i].shown);
        EXPECT_EQ(row->restoreButton()->accessibleName(), "restore " + expected[i].date);
    }
}

// A snapshot whose tags file is a folder: shown as damaged without a restore button, while the
// others are listed, counted and restorable as ever.
TEST_F(BackupsTest, TheDialogShowsADamagedSnapshotAsDamagedAmongTheOthers) {
    addTag(makeTag("Errands", {makeTask("none"), makeTask("none")}));
    snapshotAt(kNow - days(3));
    // The damaged snapshot is the middle one by date, so it is row 1 of three and has a restorable
    // neighbour on either side.
    breakSnapshot(snapshotAt(kNow - days(2)));
    snapshotAt(kNow - days(1));

    BackupsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows().size(), 3u);
    const BackupRow* damaged = dialog->rows()[1];
    EXPECT_EQ(damaged->dateLabel()->text(), "2024-05-11 14:30:00");
    // With no button, the damaged row offers nothing that could take the focus or start a restore.
    EXPECT_EQ(damaged->restoreButton(), nullptr);
    EXPECT_EQ(damaged->figuresLabel()->text(), "damaged, cannot be restored");
    EXPECT_TRUE(damaged->accessibleName().startsWith(
        "2024-05-11 14:30:00: damaged, cannot be restored: tags.zorv is a folder"))
        << damaged->accessibleName().toStdString();
    for (const BackupRow* row : {dialog->rows()[0], dialog->rows()[2]}) {
        ASSERT_NE(row->restoreButton(), nullptr);
        EXPECT_EQ(row->figuresLabel()->text(), "1 tag · 2 tasks · 0 quotes");
    }
    // The arrows pass over it.
    ASSERT_TRUE(dialog->rows()[0]->restoreButton()->hasFocus());
    // Keys go to whichever widget has the focus, as they would from a real keyboard, so a focus
    // gone astray fails the next check.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(dialog->rows()[2]->restoreButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(dialog->rows()[0]->restoreButton()->hasFocus());
}

// The daily backup lists the snapshots to look for today's: a damaged one neither stops it nor
// counts as today's, since it cannot be restored.
TEST_F(BackupsTest, TheDailyBackupRunsBesideADamagedSnapshot) {
    addTag(makeTag("Errands"));
    snapshotAt(kNow - days(1));
    // Dated 13:30 today, an hour before the clock's time. If it counted as today's backup, the
    // check below would write nothing.
    breakSnapshot(snapshotAt(kNow - hours(1)));
    startDailyBackup();
    EXPECT_EQ(Toast::current(navigator_), nullptr);
    const auto taken = snapshots();
    ASSERT_EQ(taken.size(), 3u);
    // Oldest first: yesterday's, the damaged one from 13:30, then the new one written at 14:30.
    EXPECT_TRUE(taken[1].isDamaged());
    EXPECT_FALSE(taken[2].isDamaged());
    EXPECT_EQ(taken[2].time.day, 13u);
}

TEST_F(BackupsTest, TheDialogSaysWhenThereAreNoBackups) {
    // openDialog() waits for counted(), so the signal has to come for an empty list too.
    BackupsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->rows().empty());
    EXPECT_EQ(dialog->status()->text(), "No backups yet.");
}

TEST_F(BackupsTest, ArrowsMoveBetweenRowsAndEscapeCloses) {
    // Written from the oldest to the newest, the 10th to the 12th; the dialog turns the order
    // round, so row 0 is the 12th.
    for (int day = 3; day >= 1; --day) snapshotAt(kNow - days(day));
    BackupsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows().size(), 3u);
    ASSERT_TRUE(dialog->rows()[0]->restoreButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(dialog->rows()[1]->restoreButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // One press more than there are rows below: the focus stays on the last row and does not wrap
    // to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(dialog->rows()[2]->restoreButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(dialog->rows()[1]->restoreButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->rows()[2]->restoreButton()->hasFocus());
    // Past the last row Tab goes on to the close button, which the arrows did not reach.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->closeButton()->hasFocus());

    // Enter on a row asks first; Escape leaves the question, a second Escape the dialog.
    dialog->rows()[0]->restoreButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_NE(confirmationOnTop(), nullptr);
    // Cancel has the focus first, so pressing Enter twice by mistake does not start a restore.
    EXPECT_TRUE(confirmationOnTop()->cancelButton()->hasFocus());
    lookAtIt();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // A closed dialog may still await deletion; running the deferred deletes settles that before
    // the top dialog is read.
    runDeferredDeletes();
    EXPECT_EQ(confirmationOnTop(), nullptr);
    lookAtIt();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    runDeferredDeletes();
    EXPECT_EQ(navigator_.topDialog(), nullptr);
    // A restore would have added a snapshot of the current data, so an unchanged count shows that
    // none took place.
    EXPECT_EQ(snapshots().size(), 3u);
}

TEST_F(BackupsTest, RestoreAsksNamingWhatIsReplacedAndShowsTheRestoredDataAtOnce) {
    addTag(makeTag("Errands", {makeTask("none"), makeTask("none")}));
    addTag(makeTag("Garden"));
    snapshotAt(kNow - days(1));
    deleteTag("Errands");
    // A change the history could take back: after the restore it points at nothing.
    {
        // With "Errands" deleted, "Garden" is the tag left and so sits at position 0.
        const std::shared_ptr<TagModel> garden = Boxes::getTags().getAt(0);
        RecordedChange change;
        // The tag is handed over before its name changes, so that the change has the old state to
        // go back to.
        change.edit(*garden);
        garden->tagName = "Renamed";
        change.commit(QStringLiteral("Tag renamed"));
    }
    storetest::settle();
    // Makes sure there is something to undo, without which the check after the restore would prove
    // nothing.
    ASSERT_TRUE(changeHistory().canUndo());
    navigator_.replace(manageSpaceScreen(), 0ms);
    // The restore replaces this screen. A QPointer turns null when its object is deleted, so the
    // comparison below never uses a dangling address.
    const QPointer<ManageSpacce> before = manageSpace();
    ASSERT_EQ(before->tagsColumn()->list()->rowCount(), 1);

    BackupsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows().size(), 1u);
    QTest::mouseClick(dialog->rows()[0]->restoreButton(), Qt::LeftButton);
    RestoreConfirmation* question = confirmationOnTop();
    ASSERT_NE(question, nullptr);
    // The first figures are those of the store now, with the renamed tag and no tasks; the second
    // are those of the snapshot, taken before the deletion.
    EXPECT_EQ(question->question()->text(),
              "What is stored now (1 tag · 0 tasks · 0 quotes) will be replaced by the backup of "
              "2024-05-12 14:30:00 (2 tags · 2 tasks · 0 quotes). What is stored now is backed up "
              "first, so you can restore it again.");
    lookAtIt();
    QTest::mouseClick(question->restoreButton(), Qt::LeftButton);
    // Waits for a different screen of the same kind. The null test matters because the old pointer
    // may be null by then, and no screen at all would also differ from a live one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manageSpace() && manageSpace() != before; }));
    runDeferredDeletes();

    EXPECT_EQ(navigator_.topDialog(), nullptr);
    EXPECT_EQ(storedTagNames(), (std::vector<std::string>{"Errands", "Garden"}));
    EXPECT_EQ(manageSpace()->tagsColumn()->list()->rowCount(), 2);
    EXPECT_FALSE(changeHistory().canUndo());
    const auto taken = snapshots();
    // The restored snapshot is still there, and the one made just before the restore follows it as
    // taken[1].
    ASSERT_EQ(taken.size(), 2u);
    Toast* told = Toast::current(navigator_);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->message(),
              "Restored the backup of 2024-05-12 14:30:00; what was there before is the backup "
              "of " +
                  snapshotDateText(taken[1].time));

    // Restoring the snapshot taken just before undoes the restore.
    waitOnEventLoop(restoreBackup(navigator_, taken[1], [] { return manageSpaceScreen(); }));
    runDeferredDeletes();
    // "Renamed" is the state just before the first restore: "Errands" deleted and "Garden"
    // renamed.
    EXPECT_EQ(storedTagNames(), std::vector<std::string>{"Renamed"});
    EXPECT_EQ(manageSpace()->tagsColumn()->list()->rowCount(), 1);
}

TEST_F(BackupsTest, TheQuestionFollowsAnUndoMadeWhileItIsOpen) {
    addTag(makeTag("Errands", {makeTask("none"), makeTask("none")}));
    snapshotAt(kNow - days(1));
    // Goes through the history as a recorded change, which is what undo() takes back further down.
    deleteTag("Errands");
    navigator_.replace(manageSpaceScreen(), 0ms);
    BackupsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->rows()[0]->restoreButton(), Qt::LeftButton);
    RestoreConfirmation* question = confirmationOnTop();
    ASSERT_NE(question, nullptr);
    // Pins the figures before the undo, so the later text shows a change and not merely a right
    // first count.
    ASSERT_TRUE(question->question()->text().startsWith("What is stored now (0 tags"));

    // As the toast's Undo, which floats over the question, or Ctrl+Z would.
    ASSERT_TRUE(changeHistory().undo());
    // Lets the undone deletion reach the store and the open question before its text is read
    // again.
    storetest::settle();

    EXPECT_TRUE(question->question()->text().startsWith(
        "What is stored now (1 tag · 2 tasks · 0 quotes) will be replaced"))
        << question->question()->text().toStdString();
    // The accessible name is a separate property and has to be updated together with the visible
    // text.
    EXPECT_EQ(question->question()->accessibleName(), question->question()->text());
}

TEST_F(BackupsTest, AFailedRestoreLeavesTheDataAndSaysWhy) {
    addTag(makeTag("Errands"));
    zorv::Snapshot gone = snapshotAt(kNow - days(1));
    // The copy keeps its folder and time but now bears a name that no snapshot has, so the restore
    // cannot find it.
    gone.name = "2024-05-12-000000";
    navigator_.replace(manageSpaceScreen(), 0ms);
    // The error reaches the caller as an exception besides being told in a toast, so both ways are
    // checked.
    EXPECT_THROW(
        waitOnEventLoop(restoreBackup(navigator_, gone, [] { return manageSpaceScreen(); })),
        zorv::ZorvError);
    runDeferredDeletes();
    // The window must take input again after a failure, or the user would be stuck on a disabled
    // screen.
    EXPECT_TRUE(navigator_.isEnabled());
    EXPECT_EQ(storedTagNames(), std::vector<std::string>{"Errands"});
    ASSERT_NE(Toast::current(navigator_), nullptr);
    EXPECT_TRUE(Toast::current(navigator_)->message().startsWith("Not restored: "));
}

TEST_F(BackupsTest, TheBackupsIconIsAKeyboardButtonNamedBackups) {
    navigator_.replace(manageSpaceScreen(), 0ms);
    BackupsIcon* icon = manageSpace()->backupsIcon();
    EXPECT_EQ(icon->accessibleName(), "Backups");
    // Tests a single bit, so any focus policy that includes Tab will do.
    EXPECT_TRUE(icon->focusPolicy() & Qt::TabFocus);
    icon->setFocus();
    QTest::keyClick(icon, Qt::Key_Return);
    auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
    ASSERT_NE(frame, nullptr);
    // Enter alone must open the dialog; the cast is null if the frame holds some other content.
    EXPECT_NE(qobject_cast<BackupsDialog*>(frame->content()), nullptr);
}

}  // namespace
}  // namespace zephron
