// Box files written by something else, holding under keys of "tags" and "quotes" values that are
// no tag or no quote: the boxes open, every typed read the screens use leaves those entries out,
// the files keep them byte for byte through writes and compaction, and the store names them.

#include <gmock/gmock.h>
#include <zorv/zorv.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "features/boxes/boxes.h"
#include "independent_encoder.h"
#include "records/event_loop_wait.h"
#include "store_fixture.h"
#include "wiring/startup.h"

namespace zephron {
namespace {

using ::testing::ElementsAre;

// The box file format, written by hand: frames of integer keys and the values they hold.
class HandEncoder {
  public:
    // The length counts bytes, not characters, so a name with accents has a larger number here
    // than letters.
    static QByteArray text(const QByteArray& value) { return '\x04' + le32(value.size()) + value; }
    // Built with an explicit size, since a literal holding only a zero byte would be read as an
    // empty string.
    static QByteArray null() { return QByteArray(1, '\x00'); }
    // Integers are stored as the eight bytes of a double, lowest byte first. For 1 the bits are
    // 0x3FF0000000000000, so the value is 01, six bytes of 00, then F0 3F.
    static QByteArray integer(double value) {
        QByteArray bytes(1, '\x01');
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) bytes += char((bits >> (8 * i)) & 0xFF);
        return bytes;
    }
    static QByteArray boolean(bool value) { return QByteArray(1, '\x03') + char(value ? 1 : 0); }
    // The count comes first, and each value follows already encoded with its own type byte, so
    // lists can hold records and mixed types.
    static QByteArray list(const std::vector<QByteArray>& values) {
        QByteArray bytes = '\x0A' + le32(static_cast<qsizetype>(values.size()));
        for (const QByteArray& value : values) bytes += value;
        return bytes;
    }
    // A record of the field scheme: type id (user id + 32), field count, index and value pairs.
    static QByteArray record(int userTypeId, const std::vector<QByteArray>& fields) {
        // The shift by 32 keeps records apart from the built-in types: a quote (0) starts with
        // byte 32, a tag (2) with 34 and a task (3) with 35.
        QByteArray bytes(1, char(userTypeId + 32));
        bytes += char(fields.size());
        for (std::size_t index = 0; index < fields.size(); ++index) {
            bytes += char(index) + fields[index];
        }
        return bytes;
    }
    static QByteArray quote(const QByteArray& quoteText) {
        return record(
            0, {text(quoteText), text("assets/alien3.png"), text("2024-05-02 10:00:00.000")});
    }
    static QByteArray task(const QByteArray& title) {
        return record(3, {text(title), text("none"), text("none"), text("2024-05-01 09:00:00.000"),
                          boolean(false)});
    }
    // The final 1 is the pending count and matches the single unfinished task in the list.
    static QByteArray tag(const QByteArray& name) {
        return record(2, {list({task("a task")}), text("assets/rath_glow.png"),
                          text("assets/rath_border.png"), text("2024-05-01 09:00:00.000"),
                          text(name), integer(1)});
    }
    // Length, integer key, value, CRC-32 of everything before it.
    static QByteArray frame(std::uint32_t key, const QByteArray& value) {
        // Used both to write the files and to look for entries in them later, so both sides agree
        // on every byte, the checksum included.
        return IndependentEncoder::frame(IndependentEncoder::intKey(key), value);
    }

  private:
    static QByteArray le32(qsizetype n) { return IndependentEncoder::u32(std::uint32_t(n)); }
};

// An entry whose value does not belong in its box, with the type name the store is expected to
// report for it.
struct Stranger {
    std::uint32_t key;
    QByteArray value;
    std::string foundType;
};

class TypedBoxStrangersTest : public ::testing::Test {
  protected:
    using E = HandEncoder;

    // tags: tags under 0 and 6, strangers between; quotes: quotes under 0 and 3.
    const std::vector<Stranger> tagStrangers{{1, E::text("a text"), "Text"},
                                             {2, E::null(), "Null"},
                                             {3, E::quote("a quote"), "QuotesModel"},
                                             {4, E::task("a lone task"), "TaskModel"},
                                             {5, E::list({E::text("a list")}), "List"}};
    const std::vector<Stranger> quoteStrangers{{1, E::text("a text"), "Text"},
                                               {2, E::tag("a tag"), "TagModel"}};

    // The files have to be complete before the boxes open, because the strangers are found while
    // opening. Real records stand first and last, so a read that stopped at the first stranger
    // would miss one.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QByteArray tags = E::frame(0, E::tag("first"));
        for (const Stranger& stranger : tagStrangers)
            tags += E::frame(stranger.key, stranger.value);
        tags += E::frame(6, E::tag("last"));
        write("tags.zorv", tags);
        QByteArray quotes = E::frame(0, E::quote("first"));
        for (const Stranger& stranger : quoteStrangers) {
            quotes += E::frame(stranger.key, stranger.value);
        }
        quotes += E::frame(3, E::quote("last"));
        write("quotes.zorv", quotes);
        waitOnEventLoop(openStartupBoxes(folder_.path(), storetest::testExecutor()));
    }
    // Runs before the members are destroyed, so the boxes are closed by the time the temporary
    // folder is deleted.
    void TearDown() override { storetest::closeAllBoxes(); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(QDir(folder_.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile file(QDir(folder_.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Whether the file holds every stranger's frame byte for byte.
    bool keepsEvery(const QString& name, const std::vector<Stranger>& strangers) const {
        // Searches for the whole frame anywhere in the file, because compaction may move an entry
        // but must not alter it.
        const QByteArray bytes = read(name);
        for (const Stranger& stranger : strangers) {
            if (!bytes.contains(E::frame(stranger.key, stranger.value))) return false;
        }
        return true;
    }

    QTemporaryDir folder_;
};

// The names as values() gives them, checked against length(), getAt() and get().
template <class Record, class Name>
std::vector<std::string> namesIn(const zorv::Box<Record>& box, Name name) {
    std::vector<std::string> names;
    for (const auto& record : box.values()) {
        EXPECT_TRUE(record);
        if (record) names.push_back(name(*record));
    }
    // The length counts only readable records: "tags" holds seven entries here but reports 2.
    EXPECT_EQ(names.size(), box.length());
    for (std::size_t i = 0; i < box.length(); ++i) {
        const auto record = box.getAt(i);
        // Positions skip the strangers too, so position 1 is the tag under key 6, not the text
        // under key 1.
        EXPECT_TRUE(record && name(*record) == names[i]) << "position " << i;
        // Compares pointers: looking a record up by key must give the same object as reading it by
        // position.
        EXPECT_EQ(box.get(*record->key()), record);
    }
    return names;
}

std::string tagName(const TagModel& tag) { return tag.tagName; }
std::string quoteText(const QuotesModel& quote) { return quote.quoteText; }

TEST_F(TypedBoxStrangersTest, EveryTypedReadLeavesThemOutAndTheStoreNamesThem) {
    const zorv::Box<TagModel> tags = Boxes::getTags();
    const zorv::Box<QuotesModel> quotes = Boxes::getQuotes();
    EXPECT_THAT(namesIn(tags, tagName), ElementsAre("first", "last"));
    EXPECT_THAT(namesIn(quotes, quoteText), ElementsAre("first", "last"));
    for (const Stranger& stranger : tagStrangers) {
        // To a typed box a stranger's key looks absent, although the file has an entry under it.
        EXPECT_EQ(tags.get(stranger.key), nullptr);
        EXPECT_FALSE(tags.containsKey(stranger.key));
    }
    EXPECT_EQ(quotes.get(2), nullptr);

    // The order matters in the comparison: box by box as they were opened, and by key within each
    // box, as the frames stand in the file.
    std::vector<zorv::ForeignEntry> expected;
    // "quotes" opens first.
    for (const Stranger& stranger : quoteStrangers) {
        expected.push_back({"quotes", stranger.key, stranger.foundType});
    }
    for (const Stranger& stranger : tagStrangers) {
        expected.push_back({"tags", stranger.key, stranger.foundType});
    }
    EXPECT_EQ(zorv::Zorv().takeForeignEntries(), expected);
}

TEST_F(TypedBoxStrangersTest, TheFilesKeepThemThroughWritesAndCompaction) {
    zorv::Box<TagModel> tags = Boxes::getTags();
    zorv::Box<QuotesModel> quotes = Boxes::getQuotes();
    // Adds take keys past the strangers', saves rewrite the tags, and enough of them compact.
    const std::int64_t added = waitOnEventLoop(tags.add(storetest::makeTag("added")));
    // The highest key in the file is 6, so the new tag gets 7. Counting only the readable tags
    // would give a key that a stranger holds, and the add would overwrite it.
    EXPECT_EQ(added, 7);
    for (int round = 0; round < 70; ++round) {
        // Always the tag under key 0, which stays first because saving does not change its key.
        // After the last round, number 69, it is called "first 69".
        auto first = tags.getAt(0);
        first->tagName = "first " + std::to_string(round);
        waitOnEventLoop(first->save());
    }
    waitOnEventLoop(
        quotes.add(std::make_shared<QuotesModel>("added", "assets/alien1.png", "2024-05-03")));
    waitOnEventLoop(tags.compact());
    waitOnEventLoop(quotes.compact());
    // Everything must be on disk before the files are read back directly.
    waitOnEventLoop(zorv::Zorv().flush());
    EXPECT_TRUE(keepsEvery("tags.zorv", tagStrangers));
    EXPECT_TRUE(keepsEvery("quotes.zorv", quoteStrangers));
    EXPECT_THAT(namesIn(tags, tagName), ElementsAre("first 69", "last", "added"));
    EXPECT_THAT(namesIn(quotes, quoteText), ElementsAre("first", "last", "added"));
    // Takes the entries reported by the first opening, so that the count after reopening covers
    // the second one alone.
    zorv::Zorv().takeForeignEntries();

    // And the next start finds them again.
    storetest::closeAllBoxes();
    waitOnEventLoop(openStartupBoxes(folder_.path(), storetest::testExecutor()));
    // Five strangers in "tags" and two in "quotes" make 7, the same as before the writes and
    // compaction.
    EXPECT_EQ(zorv::Zorv().takeForeignEntries().size(),
              tagStrangers.size() + quoteStrangers.size());
    EXPECT_THAT(namesIn(Boxes::getTags(), tagName), ElementsAre("first 69", "last", "added"));
}

}  // namespace
}  // namespace zephron
