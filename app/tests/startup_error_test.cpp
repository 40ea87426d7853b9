/*
 * Builds the error box for a failed start without showing it, and checks its texts and the exit
 * status.
 */
#include "wiring/startup_error.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zephron {
namespace {

TEST(StartupError, NamesTheFolderAndTheCause) {
    const auto box = startupErrorBox("/home/user/data", "ZorvError: Box file is locked.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), "ZEPHRON-todoapplication");
    // Both texts are joined, so the folder and the cause may stand in either.
    const QString shown = box->text() + "\n" + box->informativeText();
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators("/home/user/data"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("ZorvError: Box file is locked.")) << shown.toStdString();
    // Zero would tell the calling process that the start succeeded.
    EXPECT_NE(kStartupFailureStatus, 0);
}

}  // namespace
}  // namespace zephron
