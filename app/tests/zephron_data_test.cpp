// Drives the zephron-data binary on a small box written through the store.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "features/boxes/boxes.h"
#include "platform/file.h"
#include "store_fixture.h"

namespace zephron {
namespace {

struct ToolRun {
    int status;
    QString out;
    QString err;
};

// Runs the tool to its end and collects exit code, output and errors. The wait is checked with
// EXPECT because gtest's ASSERT macros need a function returning void.
ToolRun zephronData(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

class ZephronDataTest : public storetest::StoreTest {
  protected:
    // Leaves a known history behind: key 0 is written twice, key 1 is written and then deleted.
    // The exact output and frame counts in the tests below depend on these steps and their order.
    void SetUp() override {
        StoreTest::SetUp();
        auto tag = storetest::makeTag("Say \"hi\"\n", {storetest::makeTask("2024-05-13 18:00")});
        addTag(tag);
        addTag(storetest::makeTag("gone"));
        // Saving the same object again writes a second frame under key 0, so the first name
        // remains in the file just as an obsolete frame.
        tag->tagName = "Renamed";
        waitOnEventLoop(tag->save());
        waitOnEventLoop(Boxes::getTags().deleteKey(1));
        waitOnEventLoop(Boxes::getQuotes().add(
            std::make_shared<QuotesModel>("q", "assets/alien3.png", "2024-05-02 10:00:00.000")));
        auto user = waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
        waitOnEventLoop(user.put("name", "Ben"));
        // The tool must open the files itself, as it would after the program has ended.
        storetest::closeAllBoxes();
    }
    QString dir() const { return folder_.path(); }
};

TEST_F(ZephronDataTest, DumpPrintsEveryEntryAsJsonInKeyOrder) {
    const ToolRun tags = zephronData({"dump", "tags", "--dir", dir()});
    ASSERT_EQ(tags.status, 0) << tags.err.toStdString();
    // The text is compared whole, so field order and spacing count too. Key 0 shows the later
    // name, and the deleted key 1 must not appear.
    EXPECT_EQ(tags.out.toStdString(),
              "{\"key\": 0, \"value\": {\"type\": \"TagModel\", \"tasks\": [{\"type\": "
              "\"TaskModel\", \"title\": \"task\", \"deadline\": \"2024-05-13 18:00\", "
              "\"description\": \"none\", \"createdAt\": \"2024-05-01 09:00:00.000\", \"isDone\": "
              "false}], \"glowImage\": \"assets/rath_glow.png\", \"borderImage\": "
              "\"assets/rath_border.png\", \"createdAt\": \"2024-05-01 09:00:00.000\", \"tagName\": "
              "\"Renamed\", \"pendingCount\": 1}}\n");

    const ToolRun quotes = zephronData({"dump", "QUOTES", "--dir", dir()});
    ASSERT_EQ(quotes.status, 0) << quotes.err.toStdString();
    EXPECT_EQ(quotes.out.toStdString(),
              "{\"key\": 0, \"value\": {\"type\": \"QuotesModel\", \"quoteText\": \"q\", \"image\": "
              "\"assets/alien3.png\", \"editedAt\": \"2024-05-02 10:00:00.000\"}}\n");

    // This box is keyed by strings, so the key is printed in quotes, and a plain string value
    // carries no "type" field.
    const ToolRun user = zephronData({"dump", "user", "--dir", dir()});
    EXPECT_EQ(user.out.toStdString(), "{\"key\": \"name\", \"value\": \"Ben\"}\n");
}

TEST_F(ZephronDataTest, StatsCountFramesReadOnly) {
    const QString file = QDir(dir()).filePath("tags.zorv");
    const auto sizeBefore = QFileInfo(file).size();
    const ToolRun stats = zephronData({"stats", "tags", "--dir", dir()});
    ASSERT_EQ(stats.status, 0) << stats.err.toStdString();
    // Frames: tag 0, tag 1, tag 0 again, deletion of 1; one key is left.
    EXPECT_EQ(stats.out.toStdString(),
              "{\"box\": \"tags\", \"fileSize\": " + std::to_string(sizeBefore) +
                  ", \"frames\": 4, \"liveKeys\": 1, \"obsoleteFrames\": 3, "
                  "\"firstInvalidFrame\": \"none\"}\n");
    // Counting must neither change the file's length nor leave a lock file beside it.
    EXPECT_EQ(QFileInfo(file).size(), sizeBefore);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("tags.lock")));

    // A torn last frame is reported where it starts, and left as it is.
    QFile torn(file);
    ASSERT_TRUE(torn.open(QIODevice::Append));
    // The length is passed explicitly because the bytes contain zeros, which would end a C string
    // after the first byte.
    torn.write("\x20\x00\x00\x00\x01", 5);
    torn.close();
    const ToolRun damaged = zephronData({"stats", "tags", "--dir", dir()});
    // The five bytes were appended at the old end of the file, so the bad frame's offset equals
    // the size measured before.
    EXPECT_NE(damaged.out.indexOf("\"firstInvalidFrame\": " + QString::number(sizeBefore)), -1)
        << damaged.out.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), sizeBefore + 5);
}

TEST_F(ZephronDataTest, ABoxInUseOrMissingFailsWithStatusOne) {
    // The lock is taken in the test's own process and has to stay held while both commands run, so
    // `held` lives to the end of the test.
    auto held =
        zorv::platform::File::openWrite(QDir(dir()).filePath("tags.lock").toStdString());
    held.tryLockExclusive();
    for (const char* command : {"dump", "stats"}) {
        const ToolRun run = zephronData({command, "tags", "--dir", dir()});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_TRUE(run.err.contains("in use")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A dump of an unknown box must fail without creating its file. A command without a box name
    // gives status 2 instead, which keeps wrong usage apart from a box that cannot be read.
    const ToolRun missing = zephronData({"dump", "nothing", "--dir", dir()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("nothing.zorv")));
    EXPECT_EQ(zephronData({"dump"}).status, 2);
}

}  // namespace
}  // namespace zephron
