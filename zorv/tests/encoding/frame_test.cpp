/*
 * Pins down the byte layout of frames and what a replay does with intact, odd and damaged ones.
 * Most tests encode frames into one buffer, alter or extend it, and replay it into a list; the
 * last two replay into a keystore, from memory and from a file. A replay returns -1 when it used
 * up all the bytes, or else the offset of the first frame it could not accept, with the frames
 * before that already delivered. A key that cannot be decoded throws instead.
 */
#include "binary/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "binary/frame_helper.h"
#include "box/change_notifier.h"
#include "box/keystore.h"
#include "crypto/crc32.h"
#include "encoding_support.h"
#include "io/frame_io_helper.h"
#include "platform/file.h"
#include "zorv/unreadable_value.h"
#include "zorv/zorv_error.h"

namespace zorv {
namespace {

using testing::ByteVector;
using testing::hex;
using testing::toHex;

// A function-local static, so the reference handed to readers and writers stays valid throughout
// the tests.
const TypeRegistryImpl& emptyRegistry() {
    static const TypeRegistryImpl registry;
    return registry;
}

// The frames go through one writer with nothing between them, so a frame's offset is the sum of
// the sizes before it.
ByteVector encodeFrames(const std::vector<Frame>& frames) {
    BinaryWriterImpl writer(emptyRegistry());
    for (const Frame& frame : frames) writer.writeFrame(frame);
    return testing::bytesOf(writer);
}

// Replays into a plain list of frames.
std::int64_t replay(const ByteVector& bytes, std::vector<Frame>* frames = nullptr) {
    // With no list given the frames are dropped, which suits tests that only look at the result or
    // the exception.
    return FrameHelper::replay(bytes, emptyRegistry(), [frames](Frame&& frame) {
        if (frames) frames->push_back(std::move(frame));
    });
}

// A frame with a correct length and checksum around arbitrary key and value bytes.
ByteVector sealedFrame(const ByteVector& body) {
    ByteVector frame;
    frame.reserve(body.size() + 8);
    // The length counts the whole frame: its own 4 bytes, the body and the 4 bytes of checksum. A
    // body of 6 bytes gives 14, stored lowest byte first as 0E 00 00 00.
    const auto length = static_cast<std::uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) frame.push_back((length >> (8 * i)) & 0xFF);
    frame.insert(frame.end(), body.begin(), body.end());
    // Computed before the checksum is appended but after the length, so the length bytes are
    // covered as well.
    const std::uint32_t crc = Crc32::compute(frame);
    for (int i = 0; i < 4; ++i) frame.push_back((crc >> (8 * i)) & 0xFF);
    return frame;
}

struct FrameCase {
    const char* name;
    Frame frame;
    const char* bytes;
};

TEST(FrameLayout, WritesExactBytesAndReadsThemBack) {
    const FrameCase cases[] = {
        {"integer key, null value", Frame(0, Value()), "0E 00 00 00 00 00 00 00 00 00 C5 58 43 FD"},
        {"deletion of a string key", Frame::deletion("name"),
         "0E 00 00 00 01 04 6E 61 6D 65 BA 8C F8 BC"},
        {"string key, string value", Frame("name", "abc"),
         "16 00 00 00 01 04 6E 61 6D 65 04 03 00 00 00 61 62 63 42 95 61 07"},
    };
    for (const auto& c : cases) {
        BinaryWriterImpl writer(emptyRegistry());
        EXPECT_EQ(writer.writeFrame(c.frame), hex(c.bytes).size()) << c.name;
        EXPECT_EQ(toHex(testing::bytesOf(writer)), toHex(hex(c.bytes))) << c.name;

        const ByteVector bytes = hex(c.bytes);
        BinaryReaderImpl reader(bytes, emptyRegistry());
        // The reader stands at 0, so 77 can only come from the argument: readFrame() records the
        // offset it is told, not its own position.
        std::optional<Frame> read = reader.readFrame(77);
        ASSERT_TRUE(read) << c.name;
        Frame expected = c.frame;
        // A frame built in memory has no length yet, so the encoded size is filled in. Its offset
        // stays -1 while the one read has 77, so equality has to leave the offset out, and that is
        // checked on its own below.
        expected.length = static_cast<std::uint32_t>(bytes.size());
        EXPECT_EQ(*read, expected) << c.name << ": " << read->toString();
        EXPECT_EQ(read->offset, 77) << c.name;
        EXPECT_TRUE(reader.atEnd()) << c.name;
    }
}

TEST(FrameLayout, FrameLargerThanTheInitialBufferIsIntact) {
    // The small frame in front makes the large one start past 0, so the bytes already written must
    // survive when the buffer grows.
    const Frame big(1, Value(std::string(10000, 'z')));
    std::vector<Frame> read;
    EXPECT_EQ(replay(encodeFrames({Frame(0, 1), big}), &read), -1);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].value, big.value);
    EXPECT_EQ(read[1].offset, 22);  // after the 22-byte frame of key 0
}

TEST(FrameLayout, TextForms) {
    Frame frame("k", ValueList{1, "a"});
    EXPECT_EQ(frame.toString(), "Frame(key: k, value: [1, a], length: null, offset: -1)");
    frame.length = 30;
    frame.offset = 12;
    EXPECT_EQ(frame.toString(), "Frame(key: k, value: [1, a], length: 30, offset: 12)");
    EXPECT_EQ(Frame::deletion(5).toString(), "Frame.deleted(key: 5, length: null)");
}

// A rejected frame must also leave the reader where it was, so that the caller still knows where
// the frame began. The case with length 7 has exactly 7 bytes, so only the minimum of 8 can turn
// it down.
TEST(FrameReading, NoFrameWhereBytesAreNotAWholeValidFrame) {
    const char* invalid[] = {
        "",
        "0E 00 00",                                   // not even a length
        "07 00 00 00 00 00 00",                       // length below 8
        "00 00 00 00",                                // length 0
        "0E 00 00 00 00 00 00 00 00 00 C5 58 43",     // one byte short
        "0E 00 00 00 00 00 00 00 00 00 C5 58 43 FE",  // wrong checksum
        "FF FF FF FF 00 00 00 00",                    // length far beyond the bytes
    };
    for (const char* text : invalid) {
        const ByteVector bytes = hex(text);
        BinaryReaderImpl reader(bytes, emptyRegistry());
        EXPECT_FALSE(reader.readFrame(0)) << text;
        EXPECT_EQ(reader.offset(), 0u) << text;
    }
}

TEST(FrameReading, BytesOfTheFrameTheValueDidNotUseAreSkipped) {
    // Key 1, value null, then two spare bytes inside the frame; a valid frame follows.
    ByteVector bytes = sealedFrame(hex("00 01 00 00 00 00 AA BB"));
    const ByteVector next = encodeFrames({Frame(2, true)});
    bytes.insert(bytes.end(), next.begin(), next.end());
    std::vector<Frame> read;
    // The next frame is found from the length, not from where the value ended; otherwise AA BB
    // would be taken for the start of a length.
    EXPECT_EQ(replay(bytes, &read), -1);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].value, Value());
    EXPECT_FALSE(read[0].deleted);
    EXPECT_EQ(read[1].key, Key(2));
}

TEST(FrameReading, AValueThatCannotBeDecodedIsKeptAsItsBytesAndTheReplayGoesOn) {
    struct Case {
        const char* name;
        const char* value;
    };
    for (const Case& c :
         {Case{"unknown type id", "0D"}, Case{"text that is no UTF-8", "04 01 00 00 00 FF"},
          // The value claims more bytes than its frame holds.
          Case{"more than its frame", "04 08 00 00 00 61"}}) {
        const ByteVector value = hex(c.value);
        ByteVector bytes = sealedFrame(hex(std::string("00 01 00 00 00 ") + c.value));
        // Gives the third case something to run into: its text claims 8 bytes and has 1, so a
        // decoder not held to the frame would go on through the checksum into this frame.
        const ByteVector next = encodeFrames({Frame(2, "abcdefgh")});
        bytes.insert(bytes.end(), next.begin(), next.end());
        std::vector<Frame> read;
        EXPECT_EQ(replay(bytes, &read), -1) << c.name;
        ASSERT_EQ(read.size(), 2u) << c.name;
        const auto unreadable = read[0].value.as<UnreadableValue>();
        ASSERT_NE(unreadable, nullptr) << c.name;
        // Only the value's bytes are kept, without key, length or checksum.
        EXPECT_EQ(unreadable->encoding(), value) << c.name;
        EXPECT_EQ(read[1].value, Value("abcdefgh")) << c.name;
        // Written again, it is the same frame.
        EXPECT_EQ(encodeFrames({read[0]}), ByteVector(bytes.begin(), bytes.end() - next.size()))
            << c.name;
    }
}

TEST(FrameReading, AKeyThatCannotBeDecodedPropagates) {
    // The checksum is right, so the frame is accepted and the error arises while the key is
    // decoded. Unlike a bad value, it leaves the replay as an exception.
    const ByteVector badKeyKind = sealedFrame(hex("07 01 00 00 00 00"));
    EXPECT_THROW(replay(badKeyKind), ZorvError);
    const ByteVector badText = sealedFrame(hex("01 01 FF 00"));
    EXPECT_THROW(replay(badText), FormatError);
}

class Replay : public ::testing::Test {
  protected:
    Replay()
        : frames({Frame(1, "a"), Frame("key", ValueList{1, 2.5}), Frame::deletion(1),
                  Frame(3, Bytes{9, 8, 7})}),
          bytes(encodeFrames(frames)) {
        std::size_t offset = 0;
        for (const Frame& frame : frames) {
            starts.push_back(static_cast<std::int64_t>(offset));
            // Each frame is encoded alone to learn its size. The first takes 19 bytes, so starts
            // begins 0, 19.
            offset += encodeFrames({frame}).size();
        }
    }
    // Must stay declared before bytes, which is initialised from it.
    std::vector<Frame> frames;
    ByteVector bytes;
    std::vector<std::int64_t> starts;
};

TEST_F(Replay, EmptyBufferReplaysNothing) {
    std::vector<Frame> read;
    EXPECT_EQ(replay({}, &read), -1);
    EXPECT_TRUE(read.empty());
}

TEST_F(Replay, IntactBufferReplaysEveryFrameInOrder) {
    std::vector<Frame> read;
    EXPECT_EQ(replay(bytes, &read), -1);
    ASSERT_EQ(read.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(read[i].key, frames[i].key);
        EXPECT_EQ(read[i].value, frames[i].value);
        EXPECT_EQ(read[i].deleted, frames[i].deleted);
        EXPECT_EQ(read[i].offset, starts[i]);
    }
}

TEST_F(Replay, TruncationAnywhereInTheLastFrameStopsAtItsStart) {
    // Starts one byte into the last frame, since a cut exactly at its start would leave three
    // whole frames and give -1.
    for (std::size_t cut = static_cast<std::size_t>(starts.back()) + 1; cut < bytes.size(); ++cut) {
        ByteVector truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<Frame> read;
        EXPECT_EQ(replay(truncated, &read), starts.back()) << "cut at " << cut;
        EXPECT_EQ(read.size(), frames.size() - 1);
    }
}

// Flips in the length are caught in different ways. In the first frame 19 is 0x13: clearing bit 4
// gives 3, below the minimum, while setting a high bit reaches past the end of the buffer.
TEST_F(Replay, AnyFlippedBitStopsAtTheDamagedFrame) {
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        const auto begin = static_cast<std::size_t>(starts[frame]);
        const std::size_t end =
            frame + 1 < frames.size() ? static_cast<std::size_t>(starts[frame + 1]) : bytes.size();
        for (std::size_t at = begin; at < end; ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                ByteVector damaged = bytes;
                damaged[at] ^= static_cast<std::uint8_t>(1 << bit);
                std::vector<Frame> read;
                ASSERT_EQ(replay(damaged, &read), starts[frame]) << "byte " << at << " bit " << bit;
                EXPECT_EQ(read.size(), frame);
            }
        }
    }
}

TEST_F(Replay, LengthBelowEightStopsThereAndLaterFramesAreIgnored) {
    ByteVector damaged(bytes.begin(), bytes.begin() + starts[1]);
    // The block is as long as the length it states. If that were believed, reading would resume at
    // an intact frame and deliver all four.
    for (std::uint8_t b : hex("07 00 00 00 00 00 00")) damaged.push_back(b);
    damaged.insert(damaged.end(), bytes.begin() + starts[1], bytes.end());
    std::vector<Frame> read;
    EXPECT_EQ(replay(damaged, &read), starts[1]);
    EXPECT_EQ(read.size(), 1u);
}

TEST(ReplayIntoKeystore, LastFrameOfEachKeyWinsAndDisplacedFramesAreCounted) {
    RunLoop loop;
    ChangeNotifier notifier(loop);
    Keystore keystore({}, notifier);
    const ByteVector bytes =
        encodeFrames({Frame(1, "a"), Frame(1, "b"), Frame::deletion(1), Frame(2, "c")});
    EXPECT_EQ(FrameHelper::framesFromBytes(bytes, keystore, emptyRegistry()), -1);
    EXPECT_EQ(keystore.length(), 1u);
    ASSERT_NE(keystore.get(2), nullptr);
    EXPECT_EQ(keystore.get(2)->value, Value("c"));
    // The last frame is 19 bytes long and the whole buffer 19 + 19 + 13 + 19 = 70, so it starts at
    // 51.
    EXPECT_EQ(keystore.get(2)->offset, static_cast<std::int64_t>(bytes.size()) - 19);
    // "b" displaces "a" and the deletion displaces "b"; the deletion frame adds nothing of its
    // own.
    EXPECT_EQ(keystore.deletedCount(), 2);
}

TEST(ReplayIntoKeystore, FromFileReportsWhereTheDamageStarts) {
    testing::TempDir dir;
    const auto path = dir / "box.zorv";
    ByteVector bytes = encodeFrames({Frame("a", 1), Frame("b", 2)});
    const auto intact = static_cast<std::int64_t>(bytes.size());
    // Read as a length, the first four stray bytes give 0x04030201, far more than the 5 bytes
    // there are, so the replay stops where they begin.
    for (std::uint8_t stray : {1, 2, 3, 4, 5}) bytes.push_back(stray);
    platform::File::openWrite(path).writeAll(bytes.data(), bytes.size());

    RunLoop loop;
    ChangeNotifier notifier(loop);
    Keystore keystore({}, notifier);
    EXPECT_EQ(FrameIoHelper::framesFromFile(path, keystore, emptyRegistry()), intact);
    EXPECT_EQ(keystore.length(), 2u);
}

}  // namespace
}  // namespace zorv
