// Zephron as a citizen of the desktop: installed and started with its launcher's command, its data
// in the folder it is told, one program per data folder, and a deadline told through the
// desktop's notification service, whose click brings the window back.

#include <QDBusConnection>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "desktop_fixture.h"
#include "fake_notification_service.h"
#include "plain_text.h"

namespace zephron::desktop {
namespace {

constexpr const char* kTitle = "ZEPHRON-todoapplication";

// Tells by the presence of both box files that a program has set up its data in the folder; their
// contents are not read.
bool holdsBoxes(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath("tags.zorv")) &&
           QFileInfo::exists(QDir(folder).filePath("quotes.zorv"));
}

// The working folder and the data folder are kept apart here, so that a program writing its boxes
// into the wrong one is noticed. The program is started by hand, not with start(), because it
// needs the installed binary and its own environment, but it fills the same fixture members, so
// click(), waitForElement() and TearDown() work as usual.
TEST_F(DesktopTest, TheInstalledProgramStartsWithItsLaunchersCommandOnTheUsersDataFolder) {
    QTemporaryDir prefix;
    // The install step lists what it installs, so empty output means that it failed.
    ASSERT_FALSE(run(QStringLiteral(ZEPHRON_CMAKE_COMMAND),
                     {"--install", ZEPHRON_BUILD_DIR, "--prefix", prefix.path()})
                     .isEmpty());
    // A desktop entry has the layout of an INI file, so the group and the key are read as "Desktop
    // Entry/Exec".
    QSettings entry(QDir(prefix.path()).filePath("share/applications/org.zephron.Zephron.desktop"),
                    QSettings::IniFormat);
    const QStringList command = entry.value("Desktop Entry/Exec").toString().split(' ');
    ASSERT_FALSE(command.isEmpty());
    // As a launcher does: the program looked up on the path, which holds the prefix's programs.
    const QString binary =
        QStandardPaths::findExecutable(command.first(), {QDir(prefix.path()).filePath("bin")});
    ASSERT_FALSE(binary.isEmpty()) << command.join(' ').toStdString();

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The "data" folder does not exist yet; the program has to make it along with its own folder
    // inside.
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    program_ = std::make_unique<Program>(binary, folder_.path(), command.mid(1), environment);
    window_ = XWindow::find(kTitle);
    ASSERT_TRUE(window_.exists()) << "no window";
    EXPECT_TRUE(eventually([&] { return holdsBoxes(home.filePath("data/zephron")); }));
    EXPECT_FALSE(holdsBoxes(folder_.path())) << "the working folder is not the data folder";
    // The launcher knows the window by its class; the window shows the icon.
    const QString windowClass = run("xprop", {"-id", QString::number(window_.id()), "WM_CLASS"});
    EXPECT_TRUE(windowClass.contains("\"zephron\"")) << windowClass.toStdString();
    const QString icon = run("xprop", {"-id", QString::number(window_.id()), "_NET_WM_ICON"});
    for (const char* size : {"Icon (16 x 16)", "Icon (128 x 128)"}) {
        EXPECT_TRUE(icon.contains(size)) << size << "\n" << icon.left(200).toStdString();
    }

    // Elements can be looked up only once application_ is set, which startIn() does for tests that
    // use start().
    const auto application = atspi_->waitForApplication(QStringLiteral("zephron"), kPatience);
    ASSERT_TRUE(application);
    application_ = *application;
    click(waitForElement("push button", "Close"));
    EXPECT_EQ(program_->waitForExit(), 0);
}

TEST_F(DesktopTest, OneProgramPerDataFolderAndAFolderItCannotUseIsTold) {
    QTemporaryDir other;
    const QString first = folder_.filePath("first");
    program_ = std::make_unique<Program>(QStringLiteral(ZEPHRON_BINARY), other.path(),
                                         QStringList{"--data-dir", first});
    // Found by process, not by title, since several programs run side by side in this test.
    ASSERT_TRUE(XWindow::ofProcess(program_->processId()).exists());
    // The first program must have its boxes in place before a second one tries the folder, or the
    // second might get there first and the wrong one be refused.
    ASSERT_TRUE(eventually([&] { return holdsBoxes(first); }));

    struct Refused {
        const char* why;
        QString folder;
    };
    // The proc file system lets nobody create a folder in it, not even root, so the second case
    // fails whatever rights the test runs with.
    for (const Refused& refused :
         {Refused{"in use by the first", first}, Refused{"cannot be made", "/proc/zephron"}}) {
        SCOPED_TRACE(refused.why);
        Program second(QStringLiteral(ZEPHRON_BINARY), other.path(),
                       {"--data-dir", refused.folder});
        // The message box telling why.
        const XWindow box = XWindow::ofProcess(second.processId());
        ASSERT_TRUE(box.exists()) << second.output().toStdString();
        // Pressed until the box has the keyboard and closes.
        int status = -1;
        eventually([&] {
            box.pressKey("Escape");
            status = second.waitForExit(500ms);
            return status != -1;
        });
        EXPECT_EQ(status, 1) << second.output().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists("/proc/zephron"));

    // Another folder, another program, beside the first.
    const QString third = folder_.filePath("third");
    // The first program is still running here, so this shows that the limit is per folder and not
    // per desktop.
    Program another(QStringLiteral(ZEPHRON_BINARY), other.path(), {"--data-dir", third});
    ASSERT_TRUE(XWindow::ofProcess(another.processId()).exists()) << another.output().toStdString();
    EXPECT_TRUE(eventually([&] { return holdsBoxes(third); }));
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList())
        << "nothing in the working folder";
}

TEST_F(DesktopTest, ADeadlineMissedWhileClosedIsToldAtStartAndItsClickBringsTheWindowBack) {
    // Registered before the program starts, so that a notification sent right at the start finds a
    // service to receive it.
    dbustest::FakeNotificationService service(QDBusConnection::sessionBus());
    ASSERT_TRUE(service.isRegistered()) << "another notification service owns the name";
    // The due time lies in the past on any day the test runs, and the box is written before the
    // start, so the program first meets the task already overdue.
    seed(folder_.path(), {std::make_shared<TagModel>(
                             std::vector<std::shared_ptr<TaskModel>>{std::make_shared<TaskModel>(
                                 "Renew the passport", "2024-05-13 10:00", "none",
                                 "2024-05-01 09:00:00.000", false)},
                             "assets/rath_glow.png", "assets/rath_border.png",
                             "2024-05-01 09:00:00.000", "Errands", 1)});
    start();
    ASSERT_TRUE(eventually([&] { return !service.received().empty(); }));
    const auto told = service.received().front();
    EXPECT_EQ(told.summary, "A deadline passed without a notification");
    EXPECT_EQ(plain(told.body), "Renew the passport (Errands), due 2024-05-13 10:00");

    window_.minimise();
    // minimise() does not wait, so the state is confirmed before the click; otherwise the check
    // after it could pass on a window that had not yet gone away.
    ASSERT_TRUE(eventually([&] { return window_.isMinimised(); }));
    service.click(told.id);
    EXPECT_TRUE(eventually([&] { return !window_.isMinimised() && window_.isActive(); }))
        << window_.states().join(' ').toStdString();
    EXPECT_TRUE(window_.isMaximised()) << "it comes back as it was";
    // Counted after the click, so a second notification for the same task would show here.
    EXPECT_EQ(service.received().size(), 1u);
}

}  // namespace
}  // namespace zephron::desktop
