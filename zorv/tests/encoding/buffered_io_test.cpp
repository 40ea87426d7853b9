/*
 * Drives the buffered reader and writer against real files in a temporary directory and checks
 * when bytes move between buffer and file. Reading takes two steps: loadBytes() makes bytes
 * available and returns how many lie unread in the buffer, then viewBytes(), peekBytes() or skip()
 * work on those bytes alone. The writer gathers blocks and passes them on at a threshold or at
 * flush().
 */
#include <gtest/gtest.h>

#include "encoding_support.h"
#include "io/buffered_file_reader.h"
#include "io/buffered_file_writer.h"
#include "zorv/zorv_error.h"

namespace zorv {
namespace {

using platform::File;
using testing::ByteVector;
using testing::TempDir;

class BufferedReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        File::openWrite(path).writeAll(content.data(), content.size());
        file = File::openRead(path);
    }
    ByteVector slice(std::uint64_t from, std::size_t n) const {
        return ByteVector(content.begin() + static_cast<std::ptrdiff_t>(from),
                          content.begin() + static_cast<std::ptrdiff_t>(from + n));
    }
    static ByteVector copy(std::span<const std::uint8_t> view) {
        return ByteVector(view.begin(), view.end());
    }

    // Declared first because path is built from it, and so destroyed last, after file.
    TempDir dir;
    std::filesystem::path path = dir / "box.zorv";
    // 150 000 bytes make two full buffers of 64 000 and a rest of 22 000, the number the
    // end-of-file test expects. The fixed seed gives each run the same bytes.
    ByteVector content = testing::randomBytes(150000, 7);
    File file;
};

TEST_F(BufferedReaderTest, FillsWholeBufferAndViewsInPlace) {
    BufferedFileReader reader(file);
    EXPECT_EQ(reader.loadBytes(10), 64000u);
    EXPECT_EQ(copy(reader.viewBytes(10)), slice(0, 10));
    reader.skip(90);
    EXPECT_EQ(reader.position(), 100u);
    EXPECT_EQ(reader.loadBytes(63900), 63900u);  // already buffered: no read
    EXPECT_EQ(copy(reader.viewBytes(5)), slice(100, 5));
}

TEST_F(BufferedReaderTest, PeekingLeavesTheBytesUnreadAcrossARefill) {
    BufferedFileReader reader(file);
    reader.loadBytes(1);
    reader.skip(63995);
    EXPECT_EQ(copy(reader.peekBytes(5)), slice(63995, 5));
    // Of the 64 000 loaded bytes only 5 are unread, and peeking fetches nothing from the file, so
    // a sixth byte is out of range.
    EXPECT_THROW(reader.peekBytes(6), RangeError);
    EXPECT_EQ(reader.position(), 63995u);
    // The 5 unread bytes are kept and 63 995 new ones join them.
    EXPECT_EQ(reader.loadBytes(40), 64000u);
    EXPECT_EQ(copy(reader.peekBytes(40)), slice(63995, 40));
    EXPECT_EQ(copy(reader.viewBytes(40)), slice(63995, 40));
    EXPECT_EQ(reader.position(), 64035u);
}

TEST_F(BufferedReaderTest, KeepsUnreadBytesWhenRefilling) {
    BufferedFileReader reader(file);
    reader.loadBytes(1);
    reader.skip(63990);
    EXPECT_EQ(reader.loadBytes(20), 64000u);  // 10 kept, 63 990 read
    EXPECT_EQ(copy(reader.viewBytes(20)), slice(63990, 20));
    EXPECT_EQ(reader.position(), 64010u);
}

TEST_F(BufferedReaderTest, GrowsForALargerRequestOnly) {
    BufferedFileReader reader(file);
    reader.loadBytes(1);
    reader.skip(100);
    // The 63 900 unread bytes fall short of the request, so the buffer grows to exactly the 100
    // 000 asked for, with 36 100 more bytes read behind those kept.
    EXPECT_EQ(reader.loadBytes(100000), 100000u);
    EXPECT_EQ(copy(reader.viewBytes(100000)), slice(100, 100000));
}

TEST_F(BufferedReaderTest, ReportsFewerBytesAtTheEndOfTheFile) {
    BufferedFileReader reader(file);
    reader.loadBytes(1);
    reader.skip(64000);
    reader.loadBytes(64000);
    reader.skip(64000);
    EXPECT_EQ(reader.loadBytes(30000), 22000u);
    EXPECT_EQ(copy(reader.viewBytes(22000)), slice(128000, 22000));
    EXPECT_EQ(reader.loadBytes(1), 0u);
    EXPECT_THROW(reader.viewBytes(1), RangeError);
    EXPECT_THROW(reader.skip(1), RangeError);
}

TEST(BufferedWriter, HoldsBytesUntilTheThresholdThenWritesAtThePosition) {
    TempDir dir;
    File file = File::openWrite(dir / "out");
    file.writeAll(reinterpret_cast<const std::uint8_t*>("head"), 4);
    BufferedFileWriter writer(file);
    const ByteVector block = testing::randomBytes(16000, 3);
    for (int i = 0; i < 3; ++i) writer.write(block);
    EXPECT_EQ(file.length(), 4u);
    EXPECT_EQ(writer.heldBytes(), 48000u);
    writer.write(block);  // 64 000 held: written out
    EXPECT_EQ(file.length(), 64004u);
    EXPECT_EQ(writer.heldBytes(), 0u);
    writer.write(ByteVector{1, 2, 3});
    writer.flush();
    writer.flush();  // nothing held: nothing written
    EXPECT_EQ(file.length(), 64007u);

    const ByteVector written = platform::readWholeFile(dir / "out");
    // The fourth block must follow the 4 header bytes and three blocks of 16 000, which shows that
    // the order of the writes is kept.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), written.begin() + 4 + 48000));
    EXPECT_EQ(written.back(), 3);
}

TEST(BufferedWriter, WriteFailureReachesTheCaller) {
    TempDir dir;
    File file = File::openWrite(dir / "out");
    BufferedFileWriter writer(file);
    // Three bytes stay below the threshold, so the file is first written to in flush(), with the
    // fault in place.
    writer.write(ByteVector{1, 2, 3});
    platform::setFileFaultForTesting([](const platform::FileOperation&) {
        return std::optional<std::error_code>(std::make_error_code(std::errc::no_space_on_device));
    });
    EXPECT_THROW(writer.flush(), std::system_error);
    platform::setFileFaultForTesting({});
    // The held bytes are dropped even though flush() threw, so another flush() would not write
    // them again.
    EXPECT_EQ(writer.heldBytes(), 0u);
}

}  // namespace
}  // namespace zorv
