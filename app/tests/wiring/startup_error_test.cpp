/*
 * Checks what a user is told when the start fails. One test builds the error box from a folder and
 * a cause and reads its texts. The other makes a real failure by blocking a box's file, then
 * follows the error from the opening future into the text of the cause.
 */
#include "wiring/startup_error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "store_fixture.h"
#include "wiring/startup.h"

namespace zephron {
namespace {

TEST(StartupError, NamesTheFolderAndTheCause) {
    const auto box = startupErrorBox("/home/user/data", "ZorvError: Box file is locked.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), "ZEPHRON-todoapplication");
    // The two texts are joined, so the checks hold whichever of them carries the folder and the
    // cause.
    const QString shown = box->text() + "\n" + box->informativeText();
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators("/home/user/data"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("ZorvError: Box file is locked.")) << shown.toStdString();
    EXPECT_NE(kStartupFailureStatus, 0);
}

TEST(StartupError, ABoxThatCannotBeOpenedIsToldByItsFileWithWhatToDo) {
    for (const char* box : {"quotes", "tags"}) {
        SCOPED_TRACE(box);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Something that is no file where the box's file belongs.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(box) + ".zorv"));
        zorv::Future<void> opened = openStartupBoxes(folder.path(), storetest::testExecutor());
        // Waiting this way keeps the event loop running, so work that reports back through it can
        // finish the future.
        ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened.isReady(); }));
        ASSERT_TRUE(opened.hasError());
        const QString told = startupFailureCause(opened.error());
        EXPECT_TRUE(told.startsWith(QString::fromLatin1(box) + ".zorv in this folder is not a file "
                                                               "Zephron can open"))
            << told.toStdString();
        EXPECT_TRUE(told.contains("Move it out of the folder, then start Zephron again."))
            << told.toStdString();
        // The next pass opens the same box names in another folder, so the boxes of this one are
        // closed first.
        storetest::closeAllBoxes();
    }
}

}  // namespace
}  // namespace zephron
