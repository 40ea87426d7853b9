// A typed box whose file holds values of other types under some keys, as a file written by
// something else can: the box opens, its typed views leave those entries out and agree with each
// other, the entries stay in the file as they are, and the store reports them once.

#include <gmock/gmock.h>

#include "box_test_support.h"

namespace zorv::testing {
namespace {

using ::testing::ElementsAre;

class ForeignEntriesTest : public StoreTest {
  protected:
    // Writes the box "tags" through an untyped box: tags under 0, 4 and "x", and under 1, 2, 3
    // and 5 a text, a null, a note (not a tag) and an integer.
    void writeMixedBox() {
        Box<Value> raw = open("tags");
        wait(raw.putAll({{0, std::make_shared<Tag>("a")},
                         {1, "text"},
                         {2, Value()},
                         {3, std::make_shared<Note>("note")},
                         {4, std::make_shared<Tag>("b")},
                         {5, 42},
                         {"x", std::make_shared<Tag>("c")}}));
        wait(raw.close());
    }

    // The tag texts as values() gives them, checked against length() and getAt().
    static std::vector<std::string> viewed(const Box<Tag>& box) {
        std::vector<std::string> texts;
        for (const auto& tag : box.values()) {
            EXPECT_TRUE(tag);
            if (tag) texts.push_back(tag->text);
        }
        EXPECT_EQ(texts.size(), box.length());
        for (std::size_t i = 0; i < texts.size() && i < box.length(); ++i) {
            EXPECT_EQ(box.getAt(i)->text, texts[i]) << "position " << i;
        }
        EXPECT_THROW(box.getAt(box.length()), IndexError);
        return texts;
    }

    // The bytes of every frame of `name` whose key is in `keys`.
    std::vector<std::vector<std::uint8_t>> framesOf(const std::string& name,
                                                    const std::vector<Key>& keys) const {
        const auto bytes = platform::readWholeFile(file(name));
        std::vector<std::vector<std::uint8_t>> found;
        std::size_t at = 0;
        FrameHelper::replay(bytes, *zorv, [&](Frame&& frame) {
            const std::size_t length = frame.length;
            if (std::ranges::find(keys, frame.key) != keys.end()) {
                found.emplace_back(bytes.begin() + at, bytes.begin() + at + length);
            }
            at += length;
        });
        return found;
    }
};

TEST_F(ForeignEntriesTest, TypedViewsLeaveOtherTypesOutAndTheStoreReportsThemOnce) {
    writeMixedBox();
    Box<Tag> tags = open<Tag>("tags");
    EXPECT_THAT(viewed(tags), ElementsAre("a", "b", "c"));
    EXPECT_EQ(tags.get(1), nullptr);
    EXPECT_EQ(tags.get(3), nullptr);
    EXPECT_FALSE(tags.containsKey(2));
    EXPECT_TRUE(tags.containsKey(4));
    EXPECT_THAT(zorv->takeForeignEntries(),
                ElementsAre(ForeignEntry{"tags", 1, "Text"}, ForeignEntry{"tags", 2, "Null"},
                            ForeignEntry{"tags", 3, "Note"}, ForeignEntry{"tags", 5, "Integer"}));
    EXPECT_TRUE(zorv->takeForeignEntries().empty());
    // The untyped face still sees every entry.
    EXPECT_EQ(tags.base()->length(), 7u);
}

TEST_F(ForeignEntriesTest, PositionsFollowEveryChange) {
    writeMixedBox();
    Box<Tag> tags = open<Tag>("tags");
    wait(tags.add(std::make_shared<Tag>("d")));
    EXPECT_THAT(viewed(tags), ElementsAre("a", "b", "d", "c"));
    // A tag stored over a foreign entry joins the typed views; a deleted foreign entry goes.
    wait(tags.put(1, std::make_shared<Tag>("over the text")));
    wait(tags.deleteKey(3));
    EXPECT_THAT(viewed(tags), ElementsAre("a", "over the text", "b", "d", "c"));
    // A foreign value stored through the untyped face drops out of them.
    wait(tags.base()->putValue(4, "now a text"));
    EXPECT_THAT(viewed(tags), ElementsAre("a", "over the text", "d", "c"));

    // A failed write that would have replaced a foreign entry gives it back.
    platform::setFileFaultForTesting(
        [](const platform::FileOperation& op) -> std::optional<std::error_code> {
            return op.kind == platform::FileOperation::Kind::Write
                       ? std::optional(std::make_error_code(std::errc::no_space_on_device))
                       : std::nullopt;
        });
    Future<void> failing = tags.put(2, std::make_shared<Tag>("over the null"));
    EXPECT_THAT(viewed(tags), ElementsAre("a", "over the text", "over the null", "d", "c"));
    loop.runUntil([&] { return failing.isReady(); });
    EXPECT_TRUE(failing.hasError());
    EXPECT_THAT(viewed(tags), ElementsAre("a", "over the text", "d", "c"));
    EXPECT_EQ(tags.base()->getValue(2), Value());
}

TEST_F(ForeignEntriesTest, TheFileKeepsThemByteForByteThroughWritesAndCompaction) {
    writeMixedBox();
    const std::vector<Key> foreignKeys{1, 2, 3, 5};
    const auto before = framesOf("tags.zorv", foreignKeys);
    ASSERT_EQ(before.size(), 4u);

    Box<Tag> tags = open<Tag>("tags");
    for (int round = 0; round < 80; ++round) {
        auto tag = tags.get(0);
        tag->text = "a" + std::to_string(round);
        wait(tag->save());
    }
    wait(tags.add(std::make_shared<Tag>("e")));
    wait(tags.compact());
    EXPECT_EQ(frameCount("tags.zorv"), 8u);
    EXPECT_EQ(framesOf("tags.zorv", foreignKeys), before);

    restart();
    Box<Tag> again = open<Tag>("tags");
    EXPECT_THAT(viewed(again), ElementsAre("a79", "b", "e", "c"));
    EXPECT_EQ(zorv->takeForeignEntries().size(), 4u);
}

// Reads tags, but refuses a tag whose text is "b", as an adapter refuses fields of the wrong kind.
class RefusingTagAdapter final : public TypeAdapter<Tag> {
  public:
    int typeId() const override { return 2; }
    std::shared_ptr<Tag> read(BinaryReader& reader) override {
        std::string text = reader.readString();
        if (text == "b") throw TypeError("type 'b' is not a subtype of type 'Tag'");
        return std::make_shared<Tag>(std::move(text));
    }
    void write(BinaryWriter& writer, const Tag& tag) override { writer.writeString(tag.text); }
};

TEST_F(ForeignEntriesTest, EntriesThisVersionCannotDecodeAreKeptAsTheyAreAndReadOnceKnown) {
    writeMixedBox();
    const auto before = framesOf("tags.zorv", {3, 4});
    {
        // A version that knows no notes, and whose tag adapter refuses the tag under 4.
        ZorvImpl older;
        older.init(dir, loop);
        older.registerAdapter<Tag>(std::make_shared<RefusingTagAdapter>());
        Box<Tag> tags = waitFor(loop, older.openBox<Tag>("tags"));
        EXPECT_THAT(viewed(tags), ElementsAre("a", "c"));
        const Value unknownType = tags.base()->getValue(3);
        ASSERT_NE(unknownType.as<UnreadableValue>(), nullptr) << unknownType.toString();
        EXPECT_THAT(unknownType.as<UnreadableValue>()->reason(),
                    ::testing::HasSubstr("unknown typeId: 33"));
        ASSERT_NE(tags.base()->getValue(4).as<UnreadableValue>(), nullptr);
        EXPECT_THAT(tags.base()->getValue(4).as<UnreadableValue>()->reason(),
                    ::testing::HasSubstr("is not a subtype of type 'Tag'"));
        EXPECT_THAT(older.takeForeignEntries(),
                    ::testing::IsSupersetOf({ForeignEntry{"tags", 3, "UnreadableValue"},
                                             ForeignEntry{"tags", 4, "UnreadableValue"}}));

        // Kept through the older version's writes and compaction, and copied as the same bytes.
        for (int round = 0; round < 40; ++round) {
            wait(tags.put(0, std::make_shared<Tag>("a" + std::to_string(round))));
        }
        waitFor(loop, tags.base()->putValue(9, unknownType));
        wait(tags.compact());
        wait(tags.close());
    }
    EXPECT_EQ(framesOf("tags.zorv", {3, 4}), before);

    restart();
    Box<Value> raw = open("tags");
    ASSERT_NE(raw.get(3).as<Note>(), nullptr);
    EXPECT_EQ(raw.get(3).as<Note>()->text, "note");
    ASSERT_NE(raw.get(9).as<Note>(), nullptr);
    EXPECT_EQ(raw.get(9).as<Note>()->text, "note");
    ASSERT_NE(raw.get(4).as<Tag>(), nullptr);
    EXPECT_EQ(raw.get(4).as<Tag>()->text, "b");
}

TEST_F(ForeignEntriesTest, UntypedBoxesHaveNone) {
    writeMixedBox();
    Box<Value> raw = open("tags");
    EXPECT_EQ(raw.length(), 7u);
    EXPECT_EQ(raw.getAt(1), Value("text"));
    EXPECT_TRUE(zorv->takeForeignEntries().empty());
}

}  // namespace
}  // namespace zorv::testing
