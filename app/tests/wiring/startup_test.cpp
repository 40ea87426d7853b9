/*
 * Starts the whole program in temporary folders and judges it by its exit status, by what its
 * window shows and by the files it leaves. The tests prepare a folder first, as empty, damaged,
 * unreadable in part or locked, and then go through startAndClose. That helper runs the program,
 * hands the window to the test's callback after the first frame, closes the window and then the
 * boxes, so the folder can be listed afterwards. Callbacks pass their findings out through
 * captured locals. One test also launches this program again as a child process.
 */
#include "wiring/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "features/home/ui/home.h"
#include "features/home/ui/quote_card.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "independent_encoder.h"
#include "platform/file.h"
#include "store_fixture.h"
#include "uikit/fading_text.h"
#include "uikit/text_link.h"
#include "wiring/my_app.h"
#include "wiring/screens.h"
#include "wiring/startup_error.h"

namespace zephron {
namespace {

// Set in the environment of a child test process whose main leaves the fonts unregistered.
constexpr const char* kFreshFontsVariable = "ZEPHRON_TEST_UNREGISTERED_FONTS";

// Name → size of every file in `folder`.
std::map<QString, qint64> filesIn(const QString& folder) {
    // A map is ordered by name, so two listings compare with == whatever order the directory
    // gives.
    std::map<QString, qint64> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        files[file.fileName()] = file.size();
    }
    return files;
}

// Starts the program in `folder` and closes its window as soon as it is shown, after `inspect`.
int startAndClose(const QString& folder, const std::function<void(MyApp&)>& inspect) {
    StartupHooks hooks;
    // The hook keeps its own copy of inspect, and so does the inner lambda. The window is the
    // context object of the connection, so a queued call is dropped if the window is gone by then.
    hooks.windowBuilt = [inspect](MyApp& window) {
        // Queued, so the first frame has been drawn when this runs.
        QObject::connect(
            &window, &MyApp::firstFrameShown, &window,
            [&window, inspect] {
                // A failed ASSERT inside inspect returns from inspect alone, so the window is
                // still closed and the program can end.
                inspect(window);
                window.close();
            },
            Qt::QueuedConnection);
    };
    const int status = runZephron(storetest::testExecutor(), folder, hooks);
    // Boxes left open would carry over into the next start, which may use the same folder or
    // another one.
    storetest::closeAllBoxes();
    return status;
}

TEST(Startup, AnEmptyFolderGetsBoxFilesAndShowsTheEmptyHomePage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Without this flag the test would pass even if the window were never shown, as the checks in
    // the callback would not run.
    bool shown = false;
    const int status = startAndClose(folder.path(), [&](MyApp& window) {
        shown = true;
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        auto* home = qobject_cast<HomePage*>(window.navigator().currentScreen());
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->tagsPanel()->list()->rowCount(), 0);
        EXPECT_TRUE(home->tagsPanel()->manageSpaceLink()->isVisible());
        // Both record boxes are open before the first screen exists.
        EXPECT_TRUE(zorv::Zorv().isBoxOpen("quotes"));
        EXPECT_TRUE(zorv::Zorv().isBoxOpen("tags"));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shown);
    const auto files = filesIn(folder.path());
    EXPECT_TRUE(files.contains("quotes.zorv"));
    EXPECT_TRUE(files.contains("tags.zorv"));
}

// Runs in a child process of this test program whose main has not registered the fonts (see
// main.cpp): the start alone must do it, before the window's text is measured.
TEST(Startup, RegistersTheBundledFacesBeforeTheWindowIsBuilt) {
    // The test runs twice. The parent finds the variable unset, starts this program again with it
    // set, and judges the child by its exit code. The child skips this block and does the real
    // check.
    if (!qEnvironmentVariableIsSet(kFreshFontsVariable)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFreshFontsVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // The filter must match the name of this test. After a rename it would select nothing, and
        // gtest by default counts a run without tests as a success.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral(
                        "--gtest_filter=Startup.RegistersTheBundledFacesBeforeTheWindowIsBuilt")});
        // The limit is in milliseconds, so the child gets two minutes.
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        return;
    }
    // Proves that the child begins without the face. If it were registered already, the check at
    // the end would say nothing about the start.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Krona One")));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString greetingFace;
    const int status = startAndClose(folder.path(), [&](MyApp& window) {
        auto* home = qobject_cast<HomePage*>(window.navigator().currentScreen());
        ASSERT_NE(home, nullptr);
        // QRawFont names the face that was really loaded. The family of the QFont is just the one
        // asked for, and stays the same when another face is substituted.
        greetingFace = QRawFont::fromFont(home->greeting()->font()).familyName();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(greetingFace, "Krona One");
}

TEST(Startup, ABoxRepairedAtStartIsToldInADialogNamingTheBoxAndTheSideFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile damaged(QDir(folder.path()).filePath("tags.zorv"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length comes back in the dialog, which is expected to speak of "16 bytes".
    damaged.write(QByteArray(16, '\xff'));
    damaged.close();

    QString told;
    const int status = startAndClose(folder.path(), [&](MyApp& window) {
        // The dialog may come later than the first frame, so events are processed until it is
        // there. After 30 seconds the loop gives up, and a missing dialog fails the assertion
        // below instead of hanging the test.
        QDeadlineTimer patience(std::chrono::seconds(30));
        while (!window.navigator().topDialog() && !patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QWidget* dialog = window.navigator().topDialog();
        ASSERT_NE(dialog, nullptr);
        for (const QLabel* text : dialog->findChildren<QLabel*>()) told += text->text() + "\n";
    });
    EXPECT_EQ(status, 0);
    const QStringList sideFiles =
        QDir(folder.path()).entryList({QStringLiteral("tags.zorv.damaged-*")}, QDir::Files);
    // This has to stop the test, because first() below needs a list that is not empty.
    ASSERT_EQ(sideFiles.size(), 1);
    EXPECT_TRUE(told.contains("Data repaired")) << told.toStdString();
    EXPECT_TRUE(told.contains("\"tags\"")) << told.toStdString();
    EXPECT_TRUE(told.contains(sideFiles.first())) << told.toStdString();
    EXPECT_TRUE(told.contains("16 bytes")) << told.toStdString();
}

TEST(Startup, WhatTheBoxesHoldAndCannotBeReadIsToldOnceAfterTheFirstFrame) {
    using E = IndependentEncoder;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is closed when the lambda ends, so its content is written out before the program
    // starts.
    const auto write = [&folder](const char* file, const QByteArray& content) {
        QFile box(QDir(folder.path()).filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(box.open(QIODevice::WriteOnly));
        box.write(content);
    };
    // The frame is well formed but holds a text where a tag belongs. Its key, 7, is the one the
    // notice has to name.
    write("tags.zorv", E::frame(E::intKey(7), E::text("not a tag")));
    // The one quote here can be read, so whichever way a quote is drawn the card can show only
    // "Keep going".
    write("quotes.zorv",
          E::frame(E::intKey(0), E::record(32, {{0, E::text("Keep going")},
                                                {1, E::text("assets/alien3.png")},
                                                {2, E::text("2024-05-02 10:00:00.000")}})));
    // Here the value has the wrong type again: an integer stands where the name belongs.
    write("user.zorv", E::frame(E::textKey("name"), E::integer(5)));
    write("randomquote.zorv", E::frame(E::textKey("randomquote"), E::text("first")));

    QString told;
    QString quote;
    const int status = startAndClose(folder.path(), [&](MyApp& window) {
        QDeadlineTimer patience(std::chrono::seconds(30));
        while (!window.navigator().topDialog() && !patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Read and closed as they come; a new home page reads the same values again.
        const auto readAndClose = [&] {
            // One notice can follow from work that another step has started, so the event loop is
            // settled several times before the dialogs are read.
            for (int i = 0; i < 20; ++i) storetest::settle();
            // Dismissing a dialog may bring up the next one, so this goes on until none is left.
            // The texts are gathered in told across both calls.
            while (QWidget* dialog = window.navigator().topDialog()) {
                for (const QLabel* text : dialog->findChildren<QLabel*>()) told += text->text();
                window.navigator().dismissTopDialog();
            }
        };
        readAndClose();
        window.navigator().replace(homePage(), std::chrono::milliseconds(0));
        readAndClose();
        auto* home = qobject_cast<HomePage*>(window.navigator().currentScreen());
        ASSERT_NE(home, nullptr);
        quote = home->quoteCard()->text();
    });
    EXPECT_EQ(status, 0);
    for (const char* notice :
         {"tags.zorv holds an entry this version cannot read under key 7; the file keeps it as "
          "it is.",
          "user.zorv holds a value this version cannot read",
          "randomquote.zorv holds a value this version cannot read"}) {
        // A count of 0 means the notice was lost, and 2 means that the second home page told it
        // again.
        EXPECT_EQ(told.count(QString::fromUtf8(notice)), 1) << "told once: " << told.toStdString();
    }
    EXPECT_EQ(quote, "Keep going") << "the quote of the day was drawn again";
}

TEST(Startup, AFolderInUseByAnotherZephronIsToldAndFailsWithoutWriting) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A normal start creates the files, which gives the later comparison something to compare
    // with.
    ASSERT_EQ(startAndClose(folder.path(), [](MyApp&) {}), 0);
    const auto before = filesIn(folder.path());

    // Another process holding the box's lock looks the same from here.
    auto held =
        zorv::platform::File::openWrite(QDir(folder.path()).filePath("quotes.lock").toStdString());
    // The handle stays open across the second start and is closed after it, before the folder is
    // listed again.
    held.tryLockExclusive();

    QString told;
    QTimer answer;
    // The error box is modal and keeps startAndClose from returning, so it has to be answered from
    // inside its own event loop. The timer looks every 10 ms. Until the box is up the cast gives
    // null and nothing happens.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text() + "\n" + box->informativeText();
            box->done(QMessageBox::Close);
        }
    });
    answer.start(10);
    bool windowShown = false;
    const int status = startAndClose(folder.path(), [&](MyApp&) { windowShown = true; });
    answer.stop();

    EXPECT_EQ(status, kStartupFailureStatus);
    EXPECT_FALSE(windowShown);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder.path()))) << told.toStdString();
    EXPECT_TRUE(told.contains("already running in this folder")) << told.toStdString();
    held.close();
    // Names and sizes must be unchanged. The lock file is taken out of both maps, because this
    // test opened it for writing itself.
    auto after = filesIn(folder.path());
    after.erase("quotes.lock");  // ours
    auto expected = before;
    expected.erase("quotes.lock");
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace zephron
