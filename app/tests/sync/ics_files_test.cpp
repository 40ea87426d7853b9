// zephron-data export-ics and import-ics: a folder's tags and tasks written as one iCalendar file
// per tag and read into a fresh folder come back the same (identifiers, texts, deadlines, done
// state, repeat, reminder), in a zone other than UTC; reading the files again adds nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <tuple>

#include "data_folder.h"
#include "features/boxes/boxes.h"
#include "features/tags/data/tag_operations.h"
#include "sync_test_support.h"

namespace zephron::sync {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Runs the zephron-data program as a process of its own on temporary folders and checks its exit
// code, its output and what the folders hold. The round trip fills a folder in this process, takes
// a snapshot with tasksHeld, closes the folder, and lets the tool export and import before opening
// the target. The snapshot reads whichever folder is open, so it must be taken between opening and
// closing.
const LocalDateTime kNow = LocalDateTime{local_days{year{2030} / May / 13}} + 10h;

struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most 60 seconds. A timeout is recorded as a failure but
// the function still returns, so callers check the status themselves.
ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), arguments);
    EXPECT_TRUE(tool.waitForFinished(60'000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Every task of the open folder by identifier: its tag's name and the fields a file keeps.
using Kept = std::tuple<std::string, std::string, std::string, std::string, bool,
                        std::optional<std::string>, std::optional<int>>;
// Keyed by identifier, so two folders compare equal whatever the order of their tags and tasks. An
// import that gave tasks new identifiers would show up as a difference.
std::map<std::string, Kept> tasksHeld() {
    std::map<std::string, Kept> held;
    for (const auto& tag : Boxes::getTags().values()) {
        for (const auto& task : tag->tasks) {
            held[task->uid] = {tag->tagName,         task->title,  task->descriptionText(),
                               task->deadlineText(), task->isDone, task->repeat,
                               task->remindBefore};
        }
    }
    return held;
}

// The sample data picks what is hard to carry over: quotes, a comma and a semicolon in a
// description, a line break in a title, a deadline without a time, and a tag name with a slash,
// which can't stand in a file name as it is.
TEST(IcsFilesTest, ExportThenImportIntoAFreshFolderGivesTheSameTagsAndTasks) {
    testing::ScopedSystemZone berlin("Europe/Berlin");
    QTemporaryDir from, files, into;
    ASSERT_TRUE(from.isValid() && files.isValid() && into.isValid());
    testing::openDataFolder(from.path());
    const ChangeContext now{kNow, ChangeOrigin::User};
    auto errands = addTask(nullptr, "Errands", "assets/rath",
                           {.title = "Buy milk",
                            .deadline = {"2030-06-01", "09:00"},
                            .description = "oat, \"barista\"; two",
                            .repeat = "FREQ=WEEKLY",
                            .remindBefore = 30},
                           now)
                       .tag;
    addTask(errands, "Errands", "assets/rath", {.title = "Post letter"}, now);
    // The second task of the tag is "Post letter", so one done task and one open task go into the
    // same file.
    ASSERT_TRUE(completeTask(*errands, *errands->tasks[1], now));
    addTask(nullptr, "Work/Home: a", "assets/upgrade",
            {.title = "Call\nback", .deadline = {"2030-05-20", std::nullopt}}, now);
    const std::map<std::string, Kept> before = tasksHeld();
    testing::closeDataFolder();

    const ToolRun exported = runTool({"export-ics", "--dir", from.path(), "--out", files.path()});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    QStringList written;
    for (const QString& name : QDir(files.path()).entryList({"*.ics"}, QDir::Files)) {
        written.push_back(QDir(files.path()).filePath(name));
    }
    ASSERT_EQ(written.size(), 2) << exported.out.toStdString();

    // The second round imports the same files into the folder that the first one filled. Three
    // tasks and two tags must remain, not six and four.
    for (int run = 0; run < 2; ++run) {
        const ToolRun imported =
            runTool(QStringList{"import-ics"} + written + QStringList{"--dir", into.path()});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    }
    testing::openDataFolder(into.path());
    EXPECT_EQ(tasksHeld(), before) << "and importing the files again added nothing";
    EXPECT_EQ(Boxes::getTags().length(), 2u);
    testing::closeDataFolder();
}

// A refusal means exit code 1, the file's name in the error output so that a user importing
// several files knows which one failed, and nothing on standard output.
TEST(IcsFilesTest, AFileThatIsNoCalendarIsRefusedNamingIt) {
    QTemporaryDir into;
    ASSERT_TRUE(into.isValid());
    const QString notes = into.filePath("notes.ics");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some notes\n");
    // Closing writes out the buffered text, so the tool started next sees the full content.
    file.close();
    const ToolRun imported = runTool({"import-ics", notes, "--dir", into.filePath("data")});
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.indexOf("notes.ics"), -1) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.isEmpty());
}

}  // namespace
}  // namespace zephron::sync
