// Reading box files without opening their boxes: files written by the store, and files written
// byte by byte, intact and damaged.

#include "zorv/box_file_reader.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "box/box_base_impl.h"
#include "box_test_support.h"
#include "file_bytes.h"
#include "zorv/box_file_writer.h"
#include "zorv/box_name.h"
#include "zorv/builtin_types.h"

namespace zorv::testing {
namespace {

using F = FileBytes;

// Adds raw byte access to the store fixture, so that a test can plant a file, read it through
// BoxFileReader and compare the bytes afterwards.
class BoxFileReaderTest : public StoreTest {
  protected:
    void writeFile(const std::string& name, const std::string& content) {
        // Binary mode keeps newline bytes untranslated on Windows. The temporary stream closes at
        // the end of the statement, so the whole content is in the file before a reader opens it.
        std::ofstream(file(name), std::ios::binary) << content;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns the frames in the order in which scan() hands them over, and passes scan()'s result
    // out through extent.
    static std::vector<BoxFileFrame> scanAll(const BoxFileReader& reader, BoxFileExtent* extent) {
        std::vector<BoxFileFrame> frames;
        *extent =
            reader.scan([&frames](BoxFileFrame&& frame) { frames.push_back(std::move(frame)); });
        return frames;
    }
    static std::vector<std::pair<Key, Value>> entriesOf(const Box<Value>& box) {
        // The keystore holds the entries in the box's own key order, which gives the reader's
        // result something independent to be compared with. The reference cast throws if the box
        // has another implementation.
        const Keystore& keystore = dynamic_cast<const BoxBaseImpl&>(*box.base()).keystore();
        std::vector<std::pair<Key, Value>> entries;
        for (std::size_t i = 0; i < keystore.length(); ++i) {
            entries.emplace_back(keystore.getAt(i).key, keystore.getAt(i).value);
        }
        return entries;
    }

    // Knows none of the adapters: the built-in types must be read all the same.
    TypeRegistryImpl noAdapters;
};

TEST_F(BoxFileReaderTest, ScanHandsOverEveryFrameInFileOrderWithWhereItLies) {
    // The third frame has a key and no value, which is how a deletion is stored. It repeats key 7
    // to show that scan() reports every frame and does not merge those of one key.
    const std::string frames[] = {
        F::frame(F::intKey(7) + F::text("seven")),
        F::frame(F::textKey("b") + F::integer(42)),
        F::frame(F::intKey(7)),
        F::frame(F::textKey("when") + F::utcDateTime(1714550400000)),
        F::frame(F::intKey(4000000000u) + F::note("a record")),
    };
    std::string content;
    for (const std::string& frame : frames) content += frame;
    writeFile("notes.zorv", content);

    BoxFileExtent extent;
    const auto scanned = scanAll(BoxFileReader(file("notes.zorv"), *zorv), &extent);
    EXPECT_EQ(extent, (BoxFileExtent{content.size(), content.size()}));
    EXPECT_TRUE(extent.isIntact());
    ASSERT_EQ(scanned.size(), std::size(frames));
    // Frames lie end to end, so each one must start at the sum of the lengths before it.
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        EXPECT_EQ(scanned[i].offset, offset) << i;
        EXPECT_EQ(scanned[i].length, frames[i].size()) << i;
        offset += frames[i].size();
    }
    EXPECT_EQ(scanned[0].key, Key(7));
    EXPECT_EQ(scanned[0].value, Value("seven"));
    EXPECT_EQ(scanned[1].key, Key("b"));
    EXPECT_EQ(scanned[1].value, Value(42));
    EXPECT_EQ(scanned[2].key, Key(7));
    EXPECT_TRUE(scanned[2].deletion);
    EXPECT_TRUE(scanned[2].value.isNull());
    EXPECT_FALSE(scanned[3].deletion);
    // The stored number is a thousand times smaller than the one DateTime takes: 1714550400000 in
    // the frame becomes 1714550400000000 here.
    EXPECT_EQ(scanned[3].value, Value(std::make_shared<DateTime>(1714550400000000, true)));
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so this fails if integer
    // keys are read as signed.
    EXPECT_EQ(scanned[4].key, Key(4000000000u));
    ASSERT_NE(scanned[4].value.as<Note>(), nullptr);
    EXPECT_EQ(scanned[4].value.as<Note>()->text, "a record");
}

TEST_F(BoxFileReaderTest, BuiltInTypesNeedNoAdapterAndRecordsWithoutOneAreKeptAsTheirBytes) {
    const std::string note = F::note("x");
    writeFile("notes.zorv", F::frame(F::textKey("when") + F::utcDateTime(-86400000)) +
                                F::frame(F::textKey("note") + note) +
                                F::frame(F::textKey("after") + F::text("still read")));
    std::vector<BoxFileFrame> scanned;
    const BoxFileReader reader(file("notes.zorv"), noAdapters);
    const BoxFileExtent extent =
        reader.scan([&scanned](BoxFileFrame&& frame) { scanned.push_back(std::move(frame)); });
    EXPECT_EQ(extent.validEnd, extent.fileSize);
    ASSERT_EQ(scanned.size(), 3u);
    EXPECT_EQ(scanned[0].value, Value(std::make_shared<DateTime>(-86400000000, true)));
    // A record without an adapter becomes an UnreadableValue that keeps the complete encoding,
    // type byte included, so nothing of it is lost.
    const auto unreadable = scanned[1].value.as<UnreadableValue>();
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->encoding(), Bytes(note.begin(), note.end()));
    // NoteAdapter's typeId is 1, but the id in the file is 32 higher, and the message names the
    // one in the file.
    EXPECT_THAT(unreadable->reason(), ::testing::HasSubstr("unknown typeId: 33"));
    // The unreadable record does not end the scan, because its frame is valid and tells where the
    // next one starts.
    EXPECT_EQ(scanned[2].value, Value("still read"));
    EXPECT_EQ(reader.readContents().entries.size(), 3u);
}

struct DamagedFile {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // The file: frames for the keys a, b and c, damaged somehow.
    std::string (*damage)(const std::string& a, const std::string& b, const std::string& c);
    std::size_t validFrames;  // how many frames precede the damage
};

class DamagedFileReadTest : public BoxFileReaderTest,
                            public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileReadTest, TheValidFramesEndAtTheFirstInvalidOneAndTheFileStaysAsItIs) {
    const DamagedFile& damaged = GetParam();
    const std::string frames[] = {F::frame(F::textKey("a") + F::text("first")),
                                  F::frame(F::textKey("b") + F::text("second")),
                                  F::frame(F::textKey("c") + F::text("third"))};
    const std::string content = damaged.damage(frames[0], frames[1], frames[2]);
    std::uint64_t validEnd = 0;
    // The valid part ends after the undamaged leading frames. With validFrames at 1, validEnd is
    // the size of frame a, whatever follows it.
    for (std::size_t i = 0; i < damaged.validFrames; ++i) validEnd += frames[i].size();
    writeFile("notes.zorv", content);

    const BoxFileReader reader(file("notes.zorv"), noAdapters);
    BoxFileExtent extent;
    const auto scanned = scanAll(reader, &extent);
    EXPECT_EQ(extent, (BoxFileExtent{content.size(), validEnd}));
    // An empty file counts as intact, since both numbers are 0. Stray bytes after three good
    // frames do not, although no frame is lost.
    EXPECT_EQ(extent.isIntact(), validEnd == content.size());
    ASSERT_EQ(scanned.size(), damaged.validFrames);
    const BoxFileContents contents = reader.readContents();
    EXPECT_EQ(contents.extent, extent);
    // The keys differ and none is deleted, so here there are as many entries as valid frames.
    ASSERT_EQ(contents.entries.size(), damaged.validFrames);
    for (std::size_t i = 0; i < damaged.validFrames; ++i) {
        // Gives "a", "b" and "c" for 0, 1 and 2, the order in which the frames were written.
        const Key key(std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(scanned[i].key, key);
        EXPECT_EQ(contents.entries[i].first, key);
        EXPECT_EQ(contents.entries[i].second, scanned[i].value);
    }
    // Read only: no lock, no side file, nothing cut.
    EXPECT_EQ(readFile("notes.zorv"), content);
    EXPECT_EQ(fileNames(), std::vector<std::string>{"notes.zorv"});
}

INSTANTIATE_TEST_SUITE_P(
    BoxFileReader, DamagedFileReadTest,
    ::testing::Values(
        DamagedFile{"Empty", [](const auto&, const auto&, const auto&) { return std::string(); },
                    0},
        DamagedFile{"Intact", [](const auto& a, const auto& b, const auto& c) { return a + b + c; },
                    3},
        DamagedFile{"TornLastFrame",
                    [](const auto& a, const auto& b, const auto& c) {
                        // One missing byte is enough to invalidate the whole third frame.
                        return a + b + c.substr(0, c.size() - 1);
                    },
                    2},
        DamagedFile{
            "LengthFieldCutOff",
            [](const auto& a, const auto&, const auto&) { return a + std::string("\x20\x00", 2); },
            1},
        DamagedFile{"StrayBytesAfterTheFrames",
                    [](const auto& a, const auto& b, const auto& c) {
                        // Read as a little-endian length, the first four bytes give 0x04030201, or
                        // 67305985, far more than the file holds.
                        return a + b + c + std::string("\x01\x02\x03\x04\x05");
                    },
                    3},
        // Nothing after the first invalid frame counts, not even a valid one.
        DamagedFile{"FlippedBitInTheMiddle",
                    [](const auto& a, const auto& b, const auto& c) {
                        std::string flipped = b;
                        // Bytes 0 to 3 are the length, so byte 6 lies in the content. The frame
                        // still has its right size, and the damage can't be noticed from the
                        // length alone.
                        flipped[6] = static_cast<char>(flipped[6] ^ 0x10);
                        return a + flipped + c;
                    },
                    1},
        DamagedFile{"LengthBelowTheSmallestFrame",
                    [](const auto& a, const auto&, const auto& c) {
                        // Four length bytes holding 7, then seven letters. The explicit 11 is
                        // needed because the string would otherwise end at its first zero byte.
                        // The file has enough bytes for this length, so only its smallness can
                        // rule it out.
                        return a + std::string("\x07\x00\x00\x00garbage", 11) + c;
                    },
                    1},
        DamagedFile{"LengthFarPastTheEnd",
                    [](const auto& a, const auto& b, const auto& c) {
                        // The length is 16 below 2^32. Added to an offset of 16 or more in 32 bits
                        // it would wrap round to a small number and seem to fit.
                        return a + F::le32(0xFFFFFFF0u) + b.substr(4) + c;
                    },
                    1}),
    [](const auto& info) { return info.param.name; });

// Many frames, overwrites, deletions and a frame larger than the read buffer, in both key kinds,
// with text keys whose UTF-16 order differs from their byte order.
// A record that counts how many of its kind are alive, and the most there ever were at once.
class Counted : public ZorvObject {
  public:
    // Raises the peak at the moment of creation, so even a record that is dropped at once is
    // counted.
    explicit Counted(std::string text) : text(std::move(text)) { peak = std::max(peak, ++alive); }
    ~Counted() override { --alive; }
    std::string text;
    // Static, and so shared by every record in the process, including those the store creates
    // while the file is being written.
    static inline int alive = 0;
    static inline int peak = 0;
};

class CountedAdapter final : public TypeAdapter<Counted> {
  public:
    // Must differ from 1 and 2, which the fixture has already registered for Note and Tag.
    int typeId() const override { return 7; }
    std::shared_ptr<Counted> read(BinaryReader& reader) override {
        return std::make_shared<Counted>(reader.readString());
    }
    void write(BinaryWriter& writer, const Counted& record) override {
        writer.writeString(record.text);
    }
};

// The entries come one at a time, whatever the file holds: however many frames and values the
// file has, no more than the one handed over is alive, so memory does not grow with the file.
TEST_F(BoxFileReaderTest, EntriesComeInKeyOrderOneValueAtATime) {
    zorv->registerAdapter<Counted>(std::make_shared<CountedAdapter>());
    {
        Box<Value> box = open("history");
        for (int round = 0; round < 30; ++round) {
            // Keys are put from 40 down to 1, so the order in the file differs from the key order
            // that scanEntries() has to deliver. The rounds issue 1230 puts in all: 30 times 40
            // integer keys and one text key.
            for (int key = 40; key > 0; --key) {
                box.put(key, std::make_shared<Counted>(std::to_string(key) + "." +
                                                       std::to_string(round)));
            }
            box.put("t" + std::to_string(round % 3), std::make_shared<Counted>("text key"));
        }
        // Deletes 1, 5, 9 and so on up to 37, ten keys, which leaves 30 of the 40 integer keys.
        for (int key = 1; key <= 40; key += 4) box.deleteKey(key);
        wait(box.close());
    }
    // Destroying the store and then draining the loop lets go of the records that the box and its
    // callbacks still held. The store was also the type registry, hence the separate one below.
    zorv.reset();
    loop.runUntilIdle();
    TypeRegistryImpl registry;
    registry.registerAdapter<Counted>(std::make_shared<CountedAdapter>());
    const BoxFileReader reader(file("history.zorv"), registry);

    // Writing has pushed the peak up, so it restarts from what is alive now. The expected peak of
    // 1 also proves that this number is 0.
    Counted::peak = Counted::alive;
    std::vector<std::pair<Key, std::string>> entries;
    const BoxFileExtent extent = reader.scanEntries([&entries](BoxFileFrame&& frame) {
        EXPECT_FALSE(frame.deletion);
        // Copies only the text. Keeping the value would keep its record alive and spoil the count.
        entries.emplace_back(frame.key, frame.value.as<Counted>()->text);
    });
    EXPECT_EQ(Counted::peak, 1);
    EXPECT_TRUE(extent.isIntact());

    std::vector<std::pair<Key, std::string>> expected;
    // The loop keeps the returned contents alive until it ends, so all the records exist together
    // and the peak rises to at least 33.
    for (const auto& [key, value] : reader.readContents().entries) {
        expected.emplace_back(key, value.as<Counted>()->text);
    }
    // Where readContents() holds every entry's value at once.
    EXPECT_GE(Counted::peak, 30 + 3);
    EXPECT_EQ(entries, expected);
    ASSERT_EQ(entries.size(), 30u + 3u);
    // Key 1 was deleted, so 2 comes first, with the text from the last round, 29.
    EXPECT_EQ(entries.front(), (std::pair<Key, std::string>{2, "2.29"}));
    EXPECT_EQ(entries.back().first, Key("t2"));
}

TEST_F(BoxFileReaderTest, ContentsAreWhatTheBoxOpensWithInItsKeyOrder) {
    {
        Box<Value> box = open("mixed");
        // Puts the keys from 3000 down to 1, with values of 40 to 89 characters, so the frames
        // differ in size.
        for (int key = 0; key < 3000; ++key) box.put(3000 - key, std::string(40 + key % 50, 'v'));
        // Deletes 1, 4, 7 and so on up to 2998, a thousand keys. Key 5 is not among them, so the
        // later put on it overwrites and adds no entry.
        for (int key = 1; key <= 3000; key += 3) box.deleteKey(key);
        box.put("\xEF\xBF\xBD", "U+FFFD");
        // U+1F600 is D83D DE00 in UTF-16, which sorts before FFFD, while its first UTF-8 byte F0
        // sorts after EF. The two keys therefore show which order is in use.
        box.put("\xF0\x9F\x98\x80", "U+1F600");
        box.put("huge", std::string(300000, 'h'));
        box.put("list", Value(ValueList{1, 2.5, "three", Value()}));
        box.put(5, "overwritten");
        wait(box.close());
    }
    const BoxFileContents contents = BoxFileReader(file("mixed.zorv"), *zorv).readContents();
    EXPECT_TRUE(contents.extent.isIntact());
    EXPECT_EQ(contents.extent.fileSize, fileSize("mixed.zorv"));

    restart();
    const Box<Value> box = open("mixed");
    // The contents were read before the restart, so this compares the reader's result with what
    // the store itself loads from the same file.
    EXPECT_EQ(contents.entries, entriesOf(box));
    // Integer keys first, then texts: the supplementary character's surrogates come before U+FFFD.
    ASSERT_EQ(contents.entries.size(), 2000u + 4u);
    EXPECT_EQ(contents.entries.front().first, Key(2));
    // The 2000 integer keys take the indexes 0 to 1999. "huge" follows at 2000 and "list" at 2001.
    EXPECT_EQ(contents.entries[2000].first, Key("huge"));
    EXPECT_EQ(contents.entries[2002].first, Key("\xF0\x9F\x98\x80"));
    EXPECT_EQ(contents.entries[2003].first, Key("\xEF\xBF\xBD"));

    // The frames lie end to end over the whole file, as many as the file has.
    BoxFileExtent extent;
    const auto scanned = scanAll(BoxFileReader(file("mixed.zorv"), *zorv), &extent);
    // frameCount() replays the file from memory through FrameHelper, a second way of counting to
    // check scan() against.
    EXPECT_EQ(scanned.size(), frameCount("mixed.zorv"));
    std::uint64_t end = 0;
    for (const BoxFileFrame& frame : scanned) {
        ASSERT_EQ(frame.offset, end);
        end += frame.length;
    }
    EXPECT_EQ(end, extent.fileSize);
}

TEST_F(BoxFileReaderTest, ReadsABoxThatIsOpenWithoutTouchingItsFiles) {
    Box<Value> box = open("user");
    // Waits for the write, so that the file holds both entries before the reader looks at it.
    wait(box.putAll({{"name", "Ben"}, {"age", 41}}));
    // Listed while the box is open, so any side files it keeps are part of the comparison.
    const std::vector<std::string> files = fileNames();
    const std::string content = readFile("user.zorv");

    const BoxFileContents contents = BoxFileReader(file("user.zorv"), *zorv).readContents();
    EXPECT_EQ(contents.entries, entriesOf(box));
    EXPECT_EQ(fileNames(), files);
    EXPECT_EQ(readFile("user.zorv"), content);
    // The box goes on as if nothing had read it.
    wait(box.put("name", "Ann"));
    EXPECT_EQ(box.get("name"), Value("Ann"));
}

TEST_F(BoxFileReaderTest, AMissingFileFailsAndIsNotCreated) {
    // Constructing the reader for a missing file does not throw; the failure comes with the scan.
    const BoxFileReader reader(file("nothing.zorv"), *zorv);
    EXPECT_THROW(reader.scan([](BoxFileFrame&&) {}), std::system_error);
    EXPECT_TRUE(fileNames().empty());
}

TEST_F(BoxFileReaderTest, BoxFilePathIsTheFileTheStoreKeepsTheBoxIn) {
    Box<Value> box = open("ÄPFEL");
    wait(box.put(1, "apple"));
    wait(box.close());
    // Lower-casing has to reach beyond ASCII: Ä becomes ä. pathFromUtf8() is needed because
    // Windows would read a plain narrow string in its own code page.
    EXPECT_EQ(boxFilePath(dir, "ÄPFEL"), dir / platform::pathFromUtf8("äpfel.zorv"));
    EXPECT_EQ(fileNames(), std::vector<std::string>{"äpfel.zorv"});
    const BoxFileContents contents = BoxFileReader(boxFilePath(dir, "Äpfel"), *zorv).readContents();
    ASSERT_EQ(contents.entries.size(), 1u);
    EXPECT_EQ(contents.entries[0].second, Value("apple"));
}

// Box files written without a box read back with the store's reader: an entry that could not be
// read back is not written, and the writer says which entry it is.
TEST_F(BoxFileReaderTest, WritingABoxFileNamesTheEntryItCannotWrite) {
    const std::vector<std::pair<Key, Value>> entries{
        {0, "fine"},
        {"when", Value(std::make_shared<DateTime>(9'000'000'000'000'000'000, true))},
    };
    try {
        writeBoxFile(file("dates.zorv"), entries, *zorv);
        ADD_FAILURE() << "written";
    } catch (const UnwritableEntry& refused) {
        // The index is the entry's position in the list passed in, counted from 0.
        EXPECT_EQ(refused.index(), 1u);
        EXPECT_THAT(refused.what(), ::testing::HasSubstr("DateTime is outside valid range"));
    }
    // Entry 0 could be written, yet no partial file stays behind when a later entry is refused.
    EXPECT_TRUE(fileNames().empty());
    writeBoxFile(file("dates.zorv"), {entries[0]}, *zorv);
    EXPECT_EQ(BoxFileReader(file("dates.zorv"), *zorv).readContents().entries,
              (std::vector<std::pair<Key, Value>>{{0, "fine"}}));
}

}  // namespace
}  // namespace zorv::testing
