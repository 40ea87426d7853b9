/*
 * Gives each desktop test a temporary folder, a connection to the accessibility bus and, on
 * request, a running program with its window. Boxes are seeded from this process and closed again
 * before the program starts, because both sides lock them. Afterwards elements are looked up in
 * the accessibility tree and clicked at their place on the screen with the real pointer. The
 * small-disk variant overrides only where the data lies and how the program is launched, so
 * seeding and starting follow the same path.
 */
#include "desktop_fixture.h"

#include <zorv/zorv.h>

#include <QDir>

#include "features/boxes/boxes.h"
#include "plain_text.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "wiring/startup.h"

namespace zephron::desktop {
namespace {

QtExecutor& storeExecutor() {
    // Made at the first seeding and kept until the process ends, so later seedings share it.
    static QtExecutor executor;
    return executor;
}

}  // namespace

void DesktopTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    atspi_ = AtSpiClient::connect();
    ASSERT_TRUE(atspi_) << "no accessibility bus: run the desktop tests in scripts/desktop-session";
}

void DesktopTest::TearDown() {
    // The output has to be printed before the reset, which destroys the process object along with
    // its unread output.
    if (HasFailure() && program_) std::cerr << program_->output().toStdString() << "\n";
    // Ends the program while its folder, and in SmallDiskTest its disk, still exist; a derived
    // class's members are destroyed before those of this class.
    program_.reset();
}

void DesktopTest::seedTags(const std::vector<QString>& names) {
    std::vector<std::shared_ptr<TagModel>> tags;
    for (const QString& name : names) {
        tags.push_back(std::make_shared<TagModel>(
            std::vector<std::shared_ptr<TaskModel>>{}, "assets/rath_glow.png",
            "assets/rath_border.png", "2024-05-01 09:00:00.000", name.toStdString(), 0));
    }
    // dataFolder() is virtual, so in SmallDiskTest the tags land on the small disk.
    seed(dataFolder(), tags);
}

void DesktopTest::seed(const QString& folder, const std::vector<std::shared_ptr<TagModel>>& tags,
                       const std::vector<std::shared_ptr<QuotesModel>>& quotes) {
    // Each step is waited for before the next begins, so the boxes are open before anything is
    // added, and records are stored in the order given.
    waitOnEventLoop(openStartupBoxes(folder, storeExecutor()));
    auto tagsBox = Boxes::getTags();
    for (const auto& tag : tags) waitOnEventLoop(tagsBox.add(tag));
    auto quotesBox = Boxes::getQuotes();
    for (const auto& quote : quotes) waitOnEventLoop(quotesBox.add(quote));
    // The program takes the boxes' locks; this process lets them go.
    waitOnEventLoop(closeListedBoxes());
}

void DesktopTest::start() { startIn(QProcessEnvironment::systemEnvironment()); }

void DesktopTest::startWithClockShiftedBy(std::chrono::milliseconds shift) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", QStringLiteral(ZEPHRON_CLOCK_SHIFT_LIBRARY));
    environment.insert("ZEPHRON_CLOCK_SHIFT_MS", QString::number(shift.count()));
    // A sanitizer runtime loaded as a library wants to come first; the shift only interposes
    // three clock functions and leaves the rest to it.
    const QString sanitizerOptions = environment.value("ASAN_OPTIONS");
    // Options already set are kept and joined with a colon: "a=1" becomes
    // "a=1:verify_asan_link_order=0", while an empty value gets no leading colon.
    environment.insert("ASAN_OPTIONS", sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") +
                                           "verify_asan_link_order=0");
    startIn(environment);
}

void DesktopTest::startIn(const QProcessEnvironment& environment) {
    program_ = launch(environment);
    window_ = XWindow::find(QStringLiteral("ZEPHRON-todoapplication"));
    ASSERT_TRUE(window_.exists()) << "no window";
    const auto application = atspi_->waitForApplication(QStringLiteral("zephron"), kPatience);
    ASSERT_TRUE(application) << "the program is not on the accessibility bus";
    application_ = *application;
}

std::unique_ptr<Program> DesktopTest::launch(const QProcessEnvironment& environment) {
    return std::make_unique<Program>(QStringLiteral(ZEPHRON_BINARY), dataFolder(), QStringList(),
                                     environment);
}

Accessible DesktopTest::waitForElement(const QString& role, const QString& name) {
    return waitForMatch(role, name, [&name](const QString& seen) { return seen == name; });
}

Accessible DesktopTest::waitForElementStartingWith(const QString& role, const QString& start) {
    // The ellipsis appears only in the failure message, to mark the name as a beginning.
    return waitForMatch(role, start + "…",
                        [&start](const QString& seen) { return seen.startsWith(start); });
}

// Shared by both lookups. When nothing matches within kPatience it records a failure with the
// whole tree and returns a default Accessible, so the test runs on after the failure.
Accessible DesktopTest::waitForMatch(const QString& role, const QString& described,
                                     const std::function<bool(const QString&)>& nameMatches) {
    const auto found = atspi_->waitFor(
        application_,
        [&](const AccessibleSnapshot& seen) {
            // Names are passed through plain() before they are compared, so callers give the plain
            // wording.
            return seen.role == role && nameMatches(plain(seen.name));
        },
        kPatience);
    EXPECT_TRUE(found) << "no " << role.toStdString() << " named \"" << described.toStdString()
                       << "\" in\n"
                       << atspi_->describe(application_).toStdString();
    return found.value_or(Accessible{});
}

void DesktopTest::click(const Accessible& element, int clicks) {
    // The position is asked for at the moment of the click, so an element that has moved since it
    // was found is hit where it is now.
    clickAt(atspi_->extents(element).center(), clicks);
}

void SmallDiskTest::SetUp() {
    DesktopTest::SetUp();
    // A failed assertion in the base SetUp() returns only from that function, so it has to be
    // checked before going on.
    if (HasFatalFailure()) return;
    // Room for the boxes, their locks and the day's backup, with pages to spare; a test fills it
    // when it wants it full.
    disk_ = std::make_unique<SmallDisk>(folder_.path(), 256);
    if (!disk_->isMounted()) {
        // Skipping returns from SetUp() and the test body does not run; TearDown() still does,
        // with no program to end.
        GTEST_SKIP() << "a small disk cannot be mounted here (the test needs root and unshare): "
                     << disk_->whyNotMounted().toStdString();
    }
    // The filler goes beside the data folder, never into it.
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
}

QString SmallDiskTest::dataFolderOnDisk() const { return folder_.path() + QStringLiteral("/data"); }

// The same folder as dataFolderOnDisk(), but by the path through which this process reaches the
// mounted disk. Seeding and reading use this one, launching the other.
QString SmallDiskTest::dataFolder() const { return disk_->reach(dataFolderOnDisk()); }

bool SmallDiskTest::fillDisk() {
    const QDir backups(dataFolder() + QStringLiteral("/backups"));
    // A snapshot is written under a hidden ".tmp-" name, which the listing leaves out, and
    // renamed once whole.
    const bool backedUp =
        eventually([&] { return !backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(); });
    EXPECT_TRUE(backedUp) << "no backup was written";
    // Without a backup the disk is left unfilled and the result is false.
    return backedUp && disk_->fill();
}

std::unique_ptr<Program> SmallDiskTest::launch(const QProcessEnvironment& environment) {
    QStringList command = disk_->command(dataFolderOnDisk(), QStringLiteral(ZEPHRON_BINARY));
    // The command's first entry is the program to run; taking it out leaves just the arguments, as
    // Program expects them.
    const QString program = command.takeFirst();
    return std::make_unique<Program>(program, folder_.path(), command, environment);
}

}  // namespace zephron::desktop
