// Drives the zephron-data binary on small boxes: written through the store, and damaged ones
// written byte by byte.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

#include "features/boxes/boxes.h"
#include "independent_encoder.h"
#include "platform/file.h"
#include "store_fixture.h"

namespace zephron {
namespace {

// A file that cannot be opened fails the test but does not stop it: the caller then gets an empty
// array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Replaces whatever the file held. The file is flushed and closed when the function returns, so
// the tool started next reads the whole content. The ASSERT leaves only this helper, not the test
// that called it.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

struct ToolRun {
    int status;
    QString out;
    QString err;
};

// Runs the tool to its end and keeps its two output streams apart, so that tests can hold standard
// output to pure JSON and look for messages in the other. No shell stands between, so an empty or
// odd argument reaches the tool as it is. A tool that hangs fails the expectation after 60
// seconds.
ToolRun zephronData(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Gives every test the same folder of closed boxes: "tags" with one live entry and some superseded
// frames, "quotes" with one entry and "user" with a text key. The exact outputs and the frame
// counts expected below depend on the writes in SetUp and on their order.
class ZephronDataTest : public storetest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        auto tag = storetest::makeTag("Say \"hi\"\n", {storetest::makeTask("2024-05-13 18:00")});
        addTag(tag);
        // The two tags get the keys 0 and 1 in the order they are added, which is why key 1 is the
        // one deleted below.
        addTag(storetest::makeTag("gone"));
        tag->tagName = "Renamed";
        // Saving writes a second frame for key 0, so the first name stays in the file but must no
        // longer be printed.
        waitOnEventLoop(tag->save());
        waitOnEventLoop(Boxes::getTags().deleteKey(1));
        auto quote =
            std::make_shared<QuotesModel>("q", "assets/alien3.png", "2024-05-02 10:00:00.000");
        quote->uid = "6f1c2d3e-0a1b-4c5d-8e9f-a0b1c2d3e4f5";
        // 1714636800123 ms after the epoch is 2024-05-02 08:00:00.123 UTC, the text that the dump
        // of this box must show.
        quote->modifiedAt = ChangeTime(std::chrono::milliseconds(1714636800123));
        waitOnEventLoop(Boxes::getQuotes().add(quote));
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
    // The whole output is compared, so field order and spacing count too. The last frame of key 0
    // wins, hence "Renamed", and the deleted key 1 has no line at all.
    EXPECT_EQ(
        tags.out.toStdString(),
        "{\"key\": 0, \"value\": {\"type\": \"TagModel\", \"tasks\": [{\"type\": "
        "\"TaskModel\", \"title\": \"task\", \"deadline\": \"2024-05-13 18:00\", "
        "\"description\": \"none\", \"createdAt\": \"2024-05-01 09:00:00.000\", \"isDone\": "
        "false, \"uid\": null, \"modifiedAt\": null, \"repeat\": null, \"remindBefore\": null}], "
        "\"glowImage\": \"assets/rath_glow.png\", "
        "\"borderImage\": \"assets/rath_border.png\", \"createdAt\": \"2024-05-01 09:00:00.000\", "
        "\"tagName\": \"Renamed\", \"pendingCount\": 1, \"uid\": null, \"modifiedAt\": null}}\n");

    // The box was written as "quotes": the name on the command line is matched whatever its case.
    const ToolRun quotes = zephronData({"dump", "QUOTES", "--dir", dir()});
    ASSERT_EQ(quotes.status, 0) << quotes.err.toStdString();
    EXPECT_EQ(
        quotes.out.toStdString(),
        "{\"key\": 0, \"value\": {\"type\": \"QuotesModel\", \"quoteText\": \"q\", \"image\": "
        "\"assets/alien3.png\", \"editedAt\": \"2024-05-02 10:00:00.000\", \"uid\": "
        "\"6f1c2d3e-0a1b-4c5d-8e9f-a0b1c2d3e4f5\", \"modifiedAt\": "
        "\"2024-05-02T08:00:00.123Z\"}}\n");

    const ToolRun user = zephronData({"dump", "user", "--dir", dir()});
    // A text key is printed in quotes, while the integer keys above are bare numbers.
    EXPECT_EQ(user.out.toStdString(), "{\"key\": \"name\", \"value\": \"Ben\"}\n");
}

TEST_F(ZephronDataTest, StatsCountFramesReadOnly) {
    const QString file = QDir(dir()).filePath("tags.zorv");
    // Taken before the tool runs, as both the expected output and the check that stats writes
    // nothing need it.
    const auto sizeBefore = QFileInfo(file).size();
    const ToolRun stats = zephronData({"stats", "tags", "--dir", dir()});
    ASSERT_EQ(stats.status, 0) << stats.err.toStdString();
    // Frames: tag 0, tag 1, tag 0 again, deletion of 1; one key is left.
    EXPECT_EQ(stats.out.toStdString(),
              "{\"box\": \"tags\", \"fileSize\": " + std::to_string(sizeBefore) +
                  ", \"frames\": 4, \"liveKeys\": 1, \"obsoleteFrames\": 3, "
                  "\"firstInvalidFrame\": \"none\"}\n");
    EXPECT_EQ(QFileInfo(file).size(), sizeBefore);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("tags.lock")));

    // A torn last frame is reported where it starts, and left as it is.
    QFile torn(file);
    ASSERT_TRUE(torn.open(QIODevice::Append));
    // The length must be passed, since the text holds zero bytes. The little-endian length field
    // announces 32 bytes, but only 5 are there, so the frame that starts at the old end of the
    // file is incomplete.
    torn.write("\x20\x00\x00\x00\x01", 5);
    // Closing flushes the 5 bytes; without it the tool could still see the intact file.
    torn.close();
    const ToolRun damaged = zephronData({"stats", "tags", "--dir", dir()});
    EXPECT_NE(damaged.out.indexOf("\"firstInvalidFrame\": " + QString::number(sizeBefore)), -1)
        << damaged.out.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), sizeBefore + 5);
}

TEST_F(ZephronDataTest, ABoxInUseIsReadButNotRepairedAndAMissingOneFails) {
    const QString file = QDir(dir()).filePath("tags.zorv");
    const QByteArray before = readFile(file);
    // Plays the running program: the lock lasts as long as this object, so it must stay in scope
    // until the repair below has been refused.
    auto held = zorv::platform::File::openWrite(QDir(dir()).filePath("tags.lock").toStdU16String());
    held.tryLockExclusive();
    // Reading takes no lock, so it never stands in a running program's way.
    for (const char* command : {"dump", "stats"}) {
        const ToolRun run = zephronData({command, "tags", "--dir", dir()});
        EXPECT_EQ(run.status, 0) << command << ": " << run.err.toStdString();
        EXPECT_FALSE(run.out.isEmpty()) << command;
    }
    // Repair writes, so it needs the lock. Refused, it must leave the box byte for byte as it was
    // and print nothing on standard output.
    const ToolRun repair = zephronData({"repair", "tags", "--dir", dir()});
    EXPECT_EQ(repair.status, 1);
    EXPECT_TRUE(repair.err.contains("in use")) << repair.err.toStdString();
    EXPECT_TRUE(repair.out.isEmpty());
    EXPECT_EQ(readFile(file), before);

    // Asking for a box that does not exist is an error and must not create an empty one, neither
    // when reading nor when repairing.
    const ToolRun missing = zephronData({"dump", "nothing", "--dir", dir()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("nothing.zorv")));
    EXPECT_EQ(zephronData({"repair", "nothing", "--dir", dir()}).status, 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("nothing.zorv")));
    // A command line without a box name gives status 2, apart from the 1 of a command that was
    // understood but failed.
    EXPECT_EQ(zephronData({"dump"}).status, 2);
}

// With no damage there is nothing to cut: the answer has no bytesSetAside or sideFile, and the
// file keeps its exact bytes. The name is printed in lower case although it was given in capitals.
TEST_F(ZephronDataTest, RepairOfAnIntactBoxChangesNothing) {
    const QString file = QDir(dir()).filePath("quotes.zorv");
    const QByteArray before = readFile(file);
    const ToolRun repair = zephronData({"repair", "QUOTES", "--dir", dir()});
    ASSERT_EQ(repair.status, 0) << repair.err.toStdString();
    EXPECT_EQ(repair.out.toStdString(), "{\"box\": \"quotes\", \"repaired\": false}\n");
    EXPECT_EQ(readFile(file), before);
}

// A box name is a name: one that would reach outside --dir (a repair of "../outside/victim"
// once wrote a side file there) is refused before anything is looked at.
TEST_F(ZephronDataTest, BoxNamesThatArePathsAreRefused) {
    // A root of the test's own, so that the folder "outside" lies next to the data folder and can
    // be listed in full afterwards.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = QDir(root.path()).filePath("data");
    const QString outside = QDir(root.path()).filePath("outside");
    ASSERT_TRUE(QDir().mkpath(QDir(data).filePath("inner")) && QDir().mkpath(outside));
    // Both files are damaged on purpose: a repair that did reach one would cut it and leave a side
    // file, which the checks at the end would notice.
    const QByteArray damaged = "not a frame at all";
    writeFile(QDir(outside).filePath("victim.zorv"), damaged);
    writeFile(QDir(data).filePath("inner/tags.zorv"), damaged);

    for (const char* command : {"dump", "stats", "repair"}) {
        // These cover a way up, a subfolder, the two dot names, the empty name and a drive prefix.
        // Each is refused by all three commands with the same message.
        for (const char* name : {"../outside/victim", "inner/tags", "..", ".", "", "c:tags"}) {
            const ToolRun run = zephronData({command, name, "--dir", data});
            EXPECT_EQ(run.status, 1) << command << " " << name;
            EXPECT_TRUE(run.err.contains("is not a box name")) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    // Listing the folders, rather than only reading the victim, also catches a lock or side file
    // created beside it.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{"victim.zorv"});
    EXPECT_EQ(readFile(QDir(outside).filePath("victim.zorv")), damaged);
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inner"});
    EXPECT_EQ(QDir(QDir(data).filePath("inner")).entryList(QDir::Files), QStringList{"tags.zorv"});
}

// Whatever the file system says against a box file, the tool passes on, with status 1: it never
// aborts, and never waits on a FIFO.
TEST_F(ZephronDataTest, FileSystemErrorsGiveTheirMessageAndStatusOne) {
    // A relative link that points to its own name, so following it ends in ELOOP.
    ASSERT_TRUE(QFile::link("loop.zorv", QDir(dir()).filePath("loop.zorv")));
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. A
    // tool that tried it would run into the 60-second limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(dir()).filePath("pipe.zorv")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir()).mkdir("folder.zorv"));
    struct Case {
        const char* box;
        QString says;
    };
    // The expected text for the link comes from the system's own message for ELOOP, so the test
    // does not depend on its wording.
    for (const Case& fault :
         {Case{"loop", QString::fromStdString(std::generic_category().message(ELOOP))},
          Case{"pipe", "is not a regular file"}, Case{"folder", "is not a regular file"}}) {
        for (const char* command : {"dump", "stats", "repair"}) {
            const ToolRun run = zephronData({command, fault.box, "--dir", dir()});
            EXPECT_EQ(run.status, 1)
                << command << " " << fault.box << ": " << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(fault.says)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    // Even repair must leave the FIFO in place and refuse it before making a lock file.
    EXPECT_TRUE(QFileInfo(QDir(dir()).filePath("pipe.zorv")).exists());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("pipe.lock")));
}

// Box files made by an encoder of the test's own, so that the tool is held to the file format
// rather than to the store's writer.
class FrameEncoder {
  public:
    static QByteArray textKey(const QByteArray& key) { return IndependentEncoder::textKey(key); }
    static QByteArray text(const QByteArray& value) { return IndependentEncoder::text(value); }
    // Length, key and value, CRC-32 of everything before it.
    static QByteArray frame(const QByteArray& keyAndValue) {
        // Callers pass key and value already joined, so the second part stays empty.
        return IndependentEncoder::frame(keyAndValue, QByteArray());
    }
};

struct DamagedBox {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // The file: three frames for the keys a, b and c, damaged somehow.
    QByteArray (*damage)(const QByteArray& a, const QByteArray& b, const QByteArray& c);
    std::string validEntries;  // what dump prints
    // The damage must leave this many frames untouched at the start of the file, since their sizes
    // add up to the offset where the tool has to find it.
    int validFrames;           // how many frames precede the damage
};

// Only the parameter interface is added, because the fixture already derives from the test class
// that TestWithParam would bring in a second time.
class DamagedBoxTest : public ZephronDataTest, public ::testing::WithParamInterface<DamagedBox> {};

// Dump runs first, while the damage is still there, and must change nothing; repair then splits
// the file at the first invalid byte.
TEST_P(DamagedBoxTest, DumpShowsTheValidEntriesAndRepairKeepsTheCutBytes) {
    const DamagedBox& damaged = GetParam();
    using E = FrameEncoder;
    const QByteArray frames[] = {E::frame(E::textKey("a") + E::text("first")),
                                 E::frame(E::textKey("b") + E::text("second")),
                                 E::frame(E::textKey("c") + E::text("third"))};
    const QByteArray content = damaged.damage(frames[0], frames[1], frames[2]);
    qsizetype validEnd = 0;
    for (int i = 0; i < damaged.validFrames; ++i) validEnd += frames[i].size();
    const QString file = QDir(dir()).filePath("notes.zorv");
    writeFile(file, content);

    const ToolRun dump = zephronData({"dump", "notes", "--dir", dir()});
    EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_EQ(dump.out.toStdString(), damaged.validEntries);
    // The space after the number keeps a longer offset that begins with the same digits from
    // matching.
    EXPECT_TRUE(dump.err.contains(QStringLiteral("damaged from byte %1 ").arg(validEnd)))
        << dump.err.toStdString();
    EXPECT_EQ(readFile(file), content);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("notes.lock")));

    const ToolRun repair = zephronData({"repair", "notes", "--dir", dir()});
    ASSERT_EQ(repair.status, 0) << repair.err.toStdString();
    // The box keeps the bytes before the damage and the side file gets the rest, so the two joined
    // give the original content and nothing is lost.
    EXPECT_EQ(readFile(file), content.first(validEnd));
    const QStringList sideFiles = QDir(dir()).entryList({"notes.zorv.damaged-*"}, QDir::Files);
    // Fatal, because the only entry is indexed below.
    ASSERT_EQ(sideFiles.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("notes.zorvd")));
    const QString sideFile = QDir(dir()).filePath(sideFiles[0]);
    EXPECT_EQ(readFile(sideFile), content.sliced(validEnd));
    EXPECT_EQ(repair.out.toStdString(),
              "{\"box\": \"notes\", \"repaired\": true, \"bytesSetAside\": " +
                  std::to_string(content.size() - validEnd) + ", \"sideFile\": \"" +
                  sideFile.toStdString() + "\"}\n");
    // The store's own notice goes to standard error, not among the JSON.
    EXPECT_TRUE(repair.err.contains("Recovering corrupted box.")) << repair.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ZephronData, DamagedBoxTest,
    ::testing::Values(
        DamagedBox{"TornLastFrame",
                   [](const QByteArray& a, const QByteArray& b, const QByteArray& c) {
                       // One byte of the last CRC-32 is missing, so the third frame runs past the
                       // end and two remain.
                       return a + b + c.chopped(1);
                   },
                   "{\"key\": \"a\", \"value\": \"first\"}\n{\"key\": \"b\", \"value\": "
                   "\"second\"}\n",
                   2},
        // Nothing after the first invalid frame counts, not even a valid one.
        DamagedBox{"FlippedBitInTheMiddle",
                   [](const QByteArray& a, const QByteArray& b, const QByteArray& c) {
                       QByteArray flipped = b;
                       // Offset 6 lies behind the four length bytes, so the length still fits and
                       // only the checksum can show the change.
                       flipped[6] = char(flipped[6] ^ 0x10);
                       return a + flipped + c;
                   },
                   "{\"key\": \"a\", \"value\": \"first\"}\n", 1},
        DamagedBox{"LengthBelowTheSmallestFrame",
                   [](const QByteArray& a, const QByteArray&, const QByteArray& c) {
                       // Four length bytes and seven letters make 11. The announced length is 7,
                       // though the length and CRC-32 fields alone take 8 bytes.
                       return a + QByteArray("\x07\x00\x00\x00garbage", 11) + c;
                   },
                   "{\"key\": \"a\", \"value\": \"first\"}\n", 1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zephron
