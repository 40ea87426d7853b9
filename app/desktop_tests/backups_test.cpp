// A restore in the real program, with the real pointer: a deleted tag comes back from
// yesterday's backup, and restoring the backup taken just before the restore deletes it again.

#include <zorv/snapshots.h>

#include <QThread>
#include <chrono>
#include <filesystem>

#include "desktop_fixture.h"
#include "features/managespace/ui/backups_dialog.h"

namespace zephron::desktop {
namespace {

using namespace std::chrono_literals;

class BackupsDesktopTest : public DesktopTest {
  protected:
    // Past the double-click interval: the next click is one of its own, never the second of a
    // double-click on what the last one opened or closed.
    static void pause() { QThread::msleep(1000); }
    bool shows(const QString& role, const QString& start) {
        return atspi_
            ->find(application_,
                   [&](const AccessibleSnapshot& seen) {
                       return seen.role == role && seen.name.startsWith(start);
                   })
            .has_value();
    }
    bool hasDialog() {
        return atspi_
            ->find(application_,
                   [](const AccessibleSnapshot& seen) { return seen.role == "dialog"; })
            .has_value();
    }
    // Restores the backup dated `date` through the Backups dialog of manage space, and waits
    // for the toast that tells it; returns the date of the backup of what was there before.
    QString restore(const QString& date) {
        pause();
        click(waitForElement("push button", "Backups"));
        waitForElement("dialog", "Backups");
        click(waitForElement("push button", "restore " + date));
        waitForElement("dialog", "Restore backup");
        pause();
        click(waitForElement("push button", "restore"));
        const QString told = atspi_->name(
            waitForElementStartingWith("alert message", "Restored the backup of " + date));
        EXPECT_TRUE(eventually([&] { return !hasDialog(); }));
        return told.section(QStringLiteral("the backup of "), -1);
    }
};

TEST_F(BackupsDesktopTest, ARestoreBringsBackADeletedTagAndCanItselfBeUndone) {
    seedTags({"Errands", "Garden"});
    const zorv::Snapshot yesterday =
        zorv::writeSnapshot(std::filesystem::path(folder_.path().toStdU16String()),
                            std::chrono::system_clock::now() - 24h);
    start();

    click(waitForElement("list item", "Errands"));
    waitForElement("dialog", "Tag editor");
    click(waitForElement("push button", "delete"));
    ASSERT_TRUE(eventually([&] { return !hasDialog(); })) << "the editor closes on delete";
    pause();
    // The home page's own link to manage space shows only while there are no tags.
    click(waitForElement("push button", "Menu"));
    click(waitForElement("push button", "Manage Space"));
    waitForElement("push button", "Backups");
    waitForElementStartingWith("list item", "Garden");
    ASSERT_FALSE(shows("list item", "Errands"));

    const QString before = restore(snapshotDateText(yesterday.time));
    waitForElementStartingWith("list item", "Errands");
    waitForElementStartingWith("list item", "Garden");

    restore(before);
    waitForElementStartingWith("list item", "Garden");
    EXPECT_TRUE(eventually([&] { return !shows("list item", "Errands"); }))
        << "the tag is back after undoing the restore";
}

}  // namespace
}  // namespace zephron::desktop
