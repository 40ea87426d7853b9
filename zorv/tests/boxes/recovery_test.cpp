// Opening damaged box files, and box files left behind by an interrupted compaction.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "box_test_support.h"
#include "crypto/crc32.h"

namespace zorv::testing {
namespace {

// "yyyyMMdd-HHmmss".
bool isTimestamp(const std::string& text) {
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return text.size() == 15 && text[8] == '-' &&
           std::all_of(text.begin(), text.begin() + 8, isDigit) &&
           std::all_of(text.begin() + 9, text.end(), isDigit);
}

class RecoveryTest : public StoreTest {
  protected:
    // Each frame of writeThreeFrames: length 4, key 3, value 10 (type, count, 5 letters), CRC 4.
    static constexpr std::uintmax_t kFrameSize = 21;

    // Writes three frames for three keys and closes the box; returns the file's size.
    std::uintmax_t writeThreeFrames() {
        Box<Value> box = open("user");
        wait(box.putAll({{"a", "first"}, {"b", "secnd"}, {"c", "third"}}));
        wait(box.close());
        return fileSize("user.zorv");
    }
    void appendBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(file(name), std::ios::binary | std::ios::app) << bytes;
    }
    // Appends a frame whose checksum matches but whose key is of a kind no box file has (7).
    void appendFrameWithAKeyOfNoKind(const std::string& name) {
        std::vector<std::uint8_t> frame{10, 0, 0, 0, 7, 'x'};
        const std::uint32_t checksum = Crc32::compute(frame);
        for (int i = 0; i < 4; ++i) frame.push_back(static_cast<std::uint8_t>(checksum >> (8 * i)));
        appendBytes(name, std::string(frame.begin(), frame.end()));
    }
};

struct Damage {
    const char* name;
    int cut;           // bytes removed from the end (the last frame's bytes, or none)
    const char* tail;  // stray bytes appended after that
    std::size_t keysLeft;
};

class DamagedFileTest : public RecoveryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, CutsTheDamageAndAppendsWhereItBegan) {
    const Damage& damage = GetParam();
    const std::uintmax_t intact = writeThreeFrames();
    std::filesystem::resize_file(file("user.zorv"), intact - damage.cut);
    appendBytes("user.zorv", damage.tail);
    // What survives: every frame before the damaged one.
    const std::uintmax_t kept = damage.cut > 0 ? intact - kFrameSize : intact;

    const auto damaged = platform::readWholeFile(file("user.zorv"));

    ConsoleCapture console;
    restart();
    Box<Value> box = open("user");
    EXPECT_EQ(console.lines, std::vector<std::string>{"Recovering corrupted box."});
    EXPECT_EQ(box.length(), damage.keysLeft);
    EXPECT_EQ(box.get("a"), Value("first"));
    EXPECT_EQ(fileSize("user.zorv"), kept);
    // The bytes cut are kept, exactly, in the side file the store reports.
    const std::vector<RepairReport> reports = zorv->takeRepairReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].box, "user");
    EXPECT_EQ(reports[0].bytesSetAside, damaged.size() - kept);
    EXPECT_EQ(reports[0].sideFile.parent_path(), dir);
    const std::string sideName = platform::utf8Text(reports[0].sideFile.filename());
    const std::string sidePrefix = "user.zorv.damaged-";
    ASSERT_THAT(sideName, ::testing::StartsWith(sidePrefix));
    EXPECT_TRUE(isTimestamp(sideName.substr(sidePrefix.size()))) << sideName;
    EXPECT_EQ(platform::readWholeFile(reports[0].sideFile),
              std::vector<std::uint8_t>(damaged.begin() + static_cast<std::ptrdiff_t>(kept),
                                        damaged.end()));
    EXPECT_TRUE(zorv->takeRepairReports().empty());

    wait(box.put("d", "fourth"));
    EXPECT_EQ(frameCount("user.zorv"), damage.keysLeft + 1);
    restart();
    Box<Value> again = open("user");
    EXPECT_EQ(again.length(), damage.keysLeft + 1);
    EXPECT_EQ(again.get("d"), Value("fourth"));
}

INSTANTIATE_TEST_SUITE_P(Recovery, DamagedFileTest,
                         ::testing::Values(Damage{"StrayBytes", 0, "\x01\x02\x03\x04\x05", 3},
                                           Damage{"TornLastFrame", 1, "", 2},
                                           Damage{"TornLastFrameThenGarbage", 1, "\xff\xff", 2}),
                         [](const auto& info) { return info.param.name; });

// Files larger than the pieces a box loads in: frames that straddle two pieces, and one frame
// larger than a piece.
class LargeFileTest : public RecoveryTest {
  protected:
    static constexpr int kEntries = 6000;
    static std::string valueFor(int key) { return std::string(300 + key % 97, 'a' + key % 26); }

    // Returns the offset of the frame of key `corruptKey`'s first write.
    std::uintmax_t writeLargeBox(int corruptKey) {
        Box<Value> box = open("large");
        std::uintmax_t offsetOfCorrupt = 0;
        for (int key = 0; key < kEntries; ++key) {
            if (key == corruptKey) offsetOfCorrupt = fileSize("large.zorv");
            wait(box.put(key, valueFor(key)));
            if (key == 3000) wait(box.put("huge", std::string(1500000, 'h')));
        }
        wait(box.close());
        return offsetOfCorrupt;
    }
};

TEST_F(LargeFileTest, LoadsFramesAcrossPieces) {
    writeLargeBox(-1);
    ConsoleCapture console;
    restart();
    Box<Value> box = open("large");
    EXPECT_TRUE(console.lines.empty());
    ASSERT_EQ(box.length(), static_cast<std::size_t>(kEntries + 1));
    for (int key = 0; key < kEntries; ++key) ASSERT_EQ(box.get(key), Value(valueFor(key))) << key;
    EXPECT_EQ(box.get("huge").asString().size(), 1500000u);
}

TEST_F(LargeFileTest, DamageFarIntoTheFileCutsExactlyThere) {
    const std::uintmax_t damaged = writeLargeBox(5000);
    {
        std::fstream file(this->file("large.zorv"),
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(damaged + 12));
        file.put('!');
    }
    ConsoleCapture console;
    restart();
    Box<Value> box = open("large");
    EXPECT_EQ(console.lines, std::vector<std::string>{"Recovering corrupted box."});
    EXPECT_EQ(box.length(), 5001u);  // keys 0 … 4999 and "huge"
    EXPECT_EQ(box.get(4999), Value(valueFor(4999)));
    EXPECT_EQ(fileSize("large.zorv"), damaged);
}

// The worker reads the next piece while the first is decoded: a value of a type this store does
// not know, early in the first piece, is kept aside and the load goes on through every piece.
TEST_F(LargeFileTest, AnUnknownTypeInTheFirstPieceIsKeptAndTheLoadGoesOn) {
    {
        Box<Value> box = open("large");
        wait(box.put("note", Value(std::make_shared<Note>("needs its adapter"))));
        wait(box.close());
    }
    writeLargeBox(-1);
    ZorvImpl bare;  // knows no Note adapter
    bare.init(dir, loop);
    Box<Value> box = waitFor(loop, bare.openBox<Value>("large"));
    ASSERT_EQ(box.length(), static_cast<std::size_t>(kEntries + 2));
    EXPECT_NE(box.get("note").as<UnreadableValue>(), nullptr);
    for (int key = 0; key < kEntries; ++key) ASSERT_EQ(box.get(key), Value(valueFor(key))) << key;
    EXPECT_EQ(box.get("huge").asString().size(), 1500000u);
}

// The same pipeline, ended by a frame no box can hold: the piece that arrives afterwards must
// change nothing, and the box is released.
TEST_F(LargeFileTest, AKeyOfNoKindInTheFirstPieceEndsTheLoad) {
    writeLargeBox(-1);
    const auto frames = platform::readWholeFile(file("large.zorv"));
    std::filesystem::remove(file("large.zorv"));
    appendFrameWithAKeyOfNoKind("large.zorv");
    appendBytes("large.zorv", std::string(frames.begin(), frames.end()));
    restart();
    EXPECT_THAT(zorvErrorOf([&] { open("large"); }),
                ::testing::StartsWith("Unsupported key type."));
    wait(zorv->flush());
    EXPECT_FALSE(zorv->isBoxOpen("large"));
    EXPECT_FALSE(std::filesystem::exists(file("large.lock")));
}

TEST_F(RecoveryTest, IntactFileOpensSilently) {
    writeThreeFrames();
    ConsoleCapture console;
    restart();
    EXPECT_EQ(open("user").length(), 3u);
    EXPECT_TRUE(console.lines.empty());
    EXPECT_TRUE(zorv->takeRepairReports().empty());
}

TEST_F(RecoveryTest, EveryRepairKeepsItsOwnSideFile) {
    writeThreeFrames();
    std::vector<std::filesystem::path> sideFiles;
    for (const std::string tail : {"first damage", "second damage"}) {
        appendBytes("user.zorv", tail);
        restart();
        wait(open("user").close());
        const auto reports = zorv->takeRepairReports();
        ASSERT_EQ(reports.size(), 1u);
        sideFiles.push_back(reports[0].sideFile);
        EXPECT_EQ(platform::readWholeFile(reports[0].sideFile),
                  std::vector<std::uint8_t>(tail.begin(), tail.end()));
    }
    // Two repairs within one second would share a name: the second never takes the first's.
    EXPECT_NE(sideFiles[0], sideFiles[1]);
    EXPECT_EQ(platform::readWholeFile(sideFiles[0]).size(), std::string("first damage").size());
}

TEST_F(RecoveryTest, DamageThatCannotBeKeptIsNotCut) {
    writeThreeFrames();
    appendBytes("user.zorv", "stray bytes");
    const auto before = platform::readWholeFile(file("user.zorv"));
    // Opening writes nothing but the side file.
    platform::setFileFaultForTesting(
        [](const platform::FileOperation&) -> std::optional<std::error_code> {
            return std::make_error_code(std::errc::no_space_on_device);
        });
    restart();
    EXPECT_THROW(open("user"), std::system_error);
    EXPECT_FALSE(zorv->isBoxOpen("user"));
    wait(zorv->flush());
    EXPECT_EQ(platform::readWholeFile(file("user.zorv")), before);
    // No lock left, and no half-written side file.
    EXPECT_EQ(fileNames(), std::vector<std::string>{"user.zorv"});
    EXPECT_TRUE(zorv->takeRepairReports().empty());
}

// A side file is written under a name of its own and takes its side file name only once it is
// whole and on the device, so that a kill during a repair never leaves part of the damage under a
// name that says it is all of it. What such a kill leaves is emptied by the next repair.
TEST_F(RecoveryTest, ASideFileIsNamedAsOneOnlyOnceItIsWholeAndSynced) {
    writeThreeFrames();
    const std::string tail = "damage to keep";
    appendBytes("user.zorv", tail);
    appendBytes("user.zorvd", "what a killed repair left");
    std::vector<std::vector<std::string>> namesAtSync;
    platform::setFileFaultForTesting(
        [this, &namesAtSync](const platform::FileOperation& op) -> std::optional<std::error_code> {
            if (op.kind == platform::FileOperation::Kind::Sync &&
                op.file.path().filename() == "user.zorvd") {
                namesAtSync.push_back(fileNames());
            }
            return std::nullopt;
        });
    restart();
    wait(open("user").close());
    platform::setFileFaultForTesting({});

    ASSERT_EQ(namesAtSync.size(), 1u);
    EXPECT_EQ(namesAtSync[0], (std::vector<std::string>{"user.lock", "user.zorv", "user.zorvd"}));
    const auto reports = zorv->takeRepairReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(platform::readWholeFile(reports[0].sideFile),
              std::vector<std::uint8_t>(tail.begin(), tail.end()));
    EXPECT_EQ(fileNames(), (std::vector<std::string>{
                               "user.zorv", platform::utf8Text(reports[0].sideFile.filename())}));
}

TEST_F(RecoveryTest, LeftoverCompactionFileBesideTheBoxFileIsDiscarded) {
    writeThreeFrames();
    appendBytes("user.zorvc", "half a compaction");
    ConsoleCapture console;
    restart();
    EXPECT_EQ(open("user").length(), 3u);
    EXPECT_FALSE(std::filesystem::exists(file("user.zorvc")));
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(RecoveryTest, LeftoverCompactionFileWithoutBoxFileIsRestored) {
    const std::uintmax_t size = writeThreeFrames();
    std::filesystem::rename(file("user.zorv"), file("user.zorvc"));
    ConsoleCapture console;
    restart();
    Box<Value> box = open("user");
    EXPECT_EQ(console.lines, std::vector<std::string>{"Restoring compacted file."});
    EXPECT_EQ(box.length(), 3u);
    EXPECT_EQ(fileSize("user.zorv"), size);
    EXPECT_FALSE(std::filesystem::exists(file("user.zorvc")));
}

TEST_F(RecoveryTest, RestoringIsToldEvenWhenTheOpeningFailsLater) {
    writeThreeFrames();
    appendFrameWithAKeyOfNoKind("user.zorv");
    std::filesystem::rename(file("user.zorv"), file("user.zorvc"));
    ConsoleCapture console;
    restart();
    EXPECT_THROW(open("user"), ZorvError);
    EXPECT_EQ(console.lines, std::vector<std::string>{"Restoring compacted file."});
    EXPECT_TRUE(std::filesystem::exists(file("user.zorv")));
    EXPECT_FALSE(std::filesystem::exists(file("user.zorvc")));
}

TEST_F(RecoveryTest, AKeyOfNoKindInAnIntactFrameFailsTheOpeningAndReleasesTheBox) {
    writeThreeFrames();
    appendFrameWithAKeyOfNoKind("user.zorv");
    const std::uintmax_t size = fileSize("user.zorv");
    restart();
    try {
        open("user");
        ADD_FAILURE() << "the box opened";
    } catch (const ZorvError& error) {
        EXPECT_EQ(error.kind(), ZorvErrorKind::DamagedFile);
        EXPECT_THAT(error.message(), ::testing::StartsWith("Unsupported key type."));
    }
    EXPECT_FALSE(zorv->isBoxOpen("user"));
    wait(zorv->flush());
    EXPECT_FALSE(std::filesystem::exists(file("user.lock")));
    EXPECT_EQ(fileSize("user.zorv"), size);
}

}  // namespace
}  // namespace zorv::testing
