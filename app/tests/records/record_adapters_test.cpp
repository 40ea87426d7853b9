/*
 * Pins the binary format of quote, tag and task records: the exact bytes written, what reading
 * them gives back, and which input is refused. The fixture registers the three adapters in one
 * registry shared by writer and reader, which also lets the tasks inside a tag be encoded as
 * records of their own. A record is a type byte, a field count, then that many pairs of field
 * index and typed value. ByteVector spells these bytes out by hand, so the expectations do not
 * depend on the writer they check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"
#include "features/quotes/data/models/quotes_model_g.h"
#include "features/tags/data/models/tags_model_g.h"
#include "features/tags/data/models/task_model_g.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zephron {
namespace {

using zorv::Bytes;

// Builds an expected byte vector piece by piece.
class ByteVector {
  public:
    ByteVector& raw(std::initializer_list<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    // A string value: type id 4, a little-endian uint32 byte count, the bytes.
    ByteVector& text(std::string_view s) {
        raw({4});
        // The shifts put the low byte first whatever the host's byte order. For "abc" the whole
        // value is 04, 03 00 00 00, 61 62 63.
        const auto n = static_cast<std::uint32_t>(s.size());
        raw({std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)});
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    // One record field: the index byte, then the text value. field(1, "x") gives 01 04 01 00 00 00
    // 78.
    ByteVector& field(std::uint8_t index, std::string_view s) { return raw({index}).text(s); }
    // Returns a copy, so a chain built on a temporary can initialise a Bytes that outlives it.
    operator Bytes() const { return bytes_; }  // NOLINT: reads as the vector it builds

  private:
    Bytes bytes_;
};

class RecordAdapters : public ::testing::Test {
  protected:
    RecordAdapters() {
        registry_.registerAdapter<QuotesModel>(std::make_shared<QuotesModelAdapter>());
        registry_.registerAdapter<TagModel>(std::make_shared<TagModelAdapter>());
        registry_.registerAdapter<TaskModel>(std::make_shared<TaskModelAdapter>());
    }

    // Uses a new writer for each call, so the bytes of one record never run into those of another.
    Bytes encode(const zorv::Value& value) const {
        zorv::BinaryWriterImpl writer(registry_);
        writer.write(value);
        return writer.takeBytes();
    }
    // Reads a single value from the start of the bytes and does not check whether any are left
    // over.
    zorv::Value decode(const Bytes& bytes) const {
        zorv::BinaryReaderImpl reader(bytes, registry_);
        return reader.read();
    }

    zorv::TypeRegistryImpl registry_;
};

// Its deadline and description are the text "none", which is stored as a string, unlike an unset
// optional. The expected bytes of two layout cases spell out these values, so a change here must
// be made there too.
std::shared_ptr<TaskModel> doneTask() {
    return std::make_shared<TaskModel>("walk", "none", "none", "2024-05-13 14:03:27.123", true);
}

// In the layouts below the type byte is 0x20 plus this id: 0x20 for quotes, 0x22 for tags, 0x23
// for tasks. Changing an id would therefore make stored records unreadable.
TEST_F(RecordAdapters, RegisterUnderTheirFixedTypeIds) {
    EXPECT_EQ(QuotesModelAdapter().typeId(), 0);
    EXPECT_EQ(TagModelAdapter().typeId(), 2);
    EXPECT_EQ(TaskModelAdapter().typeId(), 3);
}

TEST_F(RecordAdapters, WriteTheExactByteLayouts) {
    // An unset deadline or description still takes its index and a null byte 00, so the field
    // count stays 5. A list is 0A, a four-byte item count and the items, each task with its own
    // header. The last case stores a count of 2 beside a single done task: the number is written
    // as given, not worked out from the tasks.
    const struct {
        const char* what;
        zorv::Value record;
        Bytes bytes;
    } cases[] = {
        {"quote", std::make_shared<QuotesModel>("abc", "x", "t"),
         ByteVector().raw({0x20, 0x03}).field(0, "abc").field(1, "x").field(2, "t")},
        {"task, done", doneTask(),
         ByteVector()
             .raw({0x23, 0x05})
             .field(0, "walk")
             .field(1, "none")
             .field(2, "none")
             .field(3, "2024-05-13 14:03:27.123")
             .raw({0x04, 0x03, 0x01})},
        {"task without deadline or description",
         std::make_shared<TaskModel>("t", std::nullopt, std::nullopt, "c", false),
         ByteVector()
             .raw({0x23, 0x05})
             .field(0, "t")
             .raw({0x01, 0x00, 0x02, 0x00})
             .field(3, "c")
             .raw({0x04, 0x03, 0x00})},
        {"tag without tasks",
         std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{}, "g", "b", "c",
                                    "Work", 0),
         ByteVector()
             .raw({0x22, 0x06, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00})
             .field(1, "g")
             .field(2, "b")
             .field(3, "c")
             .field(4, "Work")
             .raw({0x05, 0x01, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"tag with one task",
         std::make_shared<TagModel>(std::vector{doneTask()}, "g", "b", "c", "Work", 2),
         ByteVector()
             .raw({0x22, 0x06, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x00})
             .raw({0x23, 0x05})
             .field(0, "walk")
             .field(1, "none")
             .field(2, "none")
             .field(3, "2024-05-13 14:03:27.123")
             .raw({0x04, 0x03, 0x01})
             .field(1, "g")
             .field(2, "b")
             .field(3, "c")
             .field(4, "Work")
             // 2 as an IEEE 754 double, little-endian
             .raw({0x05, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x40})},
    };
    for (const auto& c : cases) EXPECT_EQ(encode(c.record), c.bytes) << c.what;
}

TEST_F(RecordAdapters, ReadBackWhatTheyWrite) {
    auto open = std::make_shared<TaskModel>("call\nmum", "2024-05-13 23:59", "soon",
                                            "2024-05-13 14:03:27.123456", false);
    const auto tag = std::make_shared<TagModel>(std::vector{open, doneTask()},
                                                "assets/rath_glow.png", "assets/rath_border.png",
                                                "2024-05-01 09:00:00.000", " Home ", 1);
    const auto read = decode(encode(tag)).as<TagModel>();
    ASSERT_TRUE(read);
    // Compares pointers: reading must build a new object, or the field checks below would compare
    // the tag with itself.
    EXPECT_NE(read, tag);
    EXPECT_EQ(read->glowImage, tag->glowImage);
    EXPECT_EQ(read->borderImage, tag->borderImage);
    EXPECT_EQ(read->createdAt, tag->createdAt);
    EXPECT_EQ(read->tagName, " Home ");
    EXPECT_EQ(read->pendingCount, 1);
    EXPECT_FALSE(read->isInBox());
    // Must stop the test on a wrong size, because the lines below index into the list.
    ASSERT_EQ(read->tasks.size(), 2u);
    EXPECT_EQ(read->tasks[0]->title, "call\nmum");
    EXPECT_EQ(read->tasks[0]->deadline, "2024-05-13 23:59");
    EXPECT_EQ(read->tasks[0]->description, "soon");
    EXPECT_EQ(read->tasks[0]->createdAt, "2024-05-13 14:03:27.123456");
    EXPECT_FALSE(read->tasks[0]->isDone);
    EXPECT_TRUE(read->tasks[1]->isDone);

    // Starts from the open task's fields and sets the two optionals that task leaves unset, so
    // both states are covered: set values survive the round trip, and unset ones come back as
    // nullopt rather than as a default.
    TaskModel::Fields repeating = open->fields();
    repeating.repeat = "FREQ=MONTHLY;BYMONTHDAY=31";
    repeating.remindBefore = 60;
    const auto readRepeating =
        decode(encode(std::make_shared<TaskModel>(repeating))).as<TaskModel>();
    ASSERT_TRUE(readRepeating);
    EXPECT_EQ(readRepeating->repeat, "FREQ=MONTHLY;BYMONTHDAY=31");
    EXPECT_EQ(readRepeating->remindBefore, 60);
    EXPECT_EQ(read->tasks[0]->repeat, std::nullopt);
    EXPECT_EQ(read->tasks[0]->remindBefore, std::nullopt);

    const auto quote =
        decode(encode(std::make_shared<QuotesModel>("abc", "x", "t"))).as<QuotesModel>();
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->quoteText, "abc");
    EXPECT_EQ(quote->image, "x");
    EXPECT_EQ(quote->editedAt, "t");
}

TEST_F(RecordAdapters, ReadFieldsInAnyOrderIgnoringUnknownOnesAndKeepingTheLast) {
    // The count of 5 covers every pair, including the unknown index 9 and the second index 0. The
    // unknown value still has to be read in full, since its length decides where the next index
    // begins.
    const Bytes bytes = ByteVector()
                            .raw({0x20, 0x05})
                            .field(2, "t")
                            .field(9, "unknown")
                            .field(0, "first")
                            .field(1, "x")
                            .field(0, "second");
    const auto quote = decode(bytes).as<QuotesModel>();
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->quoteText, "second");
    EXPECT_EQ(quote->image, "x");
    EXPECT_EQ(quote->editedAt, "t");
}

TEST_F(RecordAdapters, ATaskMayLackOnlyItsDeadlineAndDescription) {
    // Here the two fields are left out altogether and the count is 3, whereas the writer stores
    // them as null.
    const Bytes withoutOptional =
        ByteVector().raw({0x23, 0x03}).field(0, "t").field(3, "c").raw({0x04, 0x03, 0x01});
    const auto task = decode(withoutOptional).as<TaskModel>();
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->deadline.has_value());
    EXPECT_FALSE(task->description.has_value());

    // Each count matches the pairs that follow, so decoding reaches the end of the record and
    // fails over the absent or mistyped field, not for lack of bytes.
    const Bytes missing[] = {
        ByteVector().raw({0x23, 0x02}).field(3, "c").raw({0x04, 0x03, 0x01}),  // no title
        ByteVector().raw({0x23, 0x02}).field(0, "t").raw({0x04, 0x03, 0x01}),  // no createdAt
        ByteVector().raw({0x23, 0x02}).field(0, "t").field(3, "c"),            // no isDone
        // isDone of another kind
        ByteVector().raw({0x23, 0x03}).field(0, "t").field(3, "c").field(4, "yes"),
    };
    for (const Bytes& bytes : missing) EXPECT_THROW(decode(bytes), zorv::TypeError);
}

TEST_F(RecordAdapters, ATagNeedsATaskListAndAWholeNumberCount) {
    // Builds a complete tag in which just two values vary: the one after index 0 and the one after
    // index 5. Each argument includes its own kind byte, so a case can supply the wrong kind.
    const auto tagWith = [](std::initializer_list<std::uint8_t> tasks,
                            std::initializer_list<std::uint8_t> count) -> Bytes {
        return ByteVector()
            .raw({0x22, 0x06, 0x00})
            .raw(tasks)
            .field(1, "g")
            .field(2, "b")
            .field(3, "c")
            .field(4, "n")
            .raw({0x05})
            .raw(count);
    };
    const std::initializer_list<std::uint8_t> emptyList = {0x0A, 0, 0, 0, 0};
    // Kind byte 1 marks an integer although the payload is a double, here 1.0. The refused count
    // at the end of the test has kind byte 2 and holds 1.5, so its kind byte differs as well as
    // its value.
    const std::initializer_list<std::uint8_t> one = {0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    ASSERT_TRUE(decode(tagWith(emptyList, one)).as<TagModel>());
    EXPECT_EQ(decode(tagWith(emptyList, one)).as<TagModel>()->pendingCount, 1);
    // A list holding a text where a task belongs: the tag reads, without it.
    const auto stray = decode(tagWith({0x0A, 1, 0, 0, 0, 0x04, 0, 0, 0, 0}, one)).as<TagModel>();
    // The fields after the list were read too, so the stray item was consumed whole before being
    // left out.
    ASSERT_TRUE(stray);
    EXPECT_TRUE(stray->tasks.empty());
    // A null task list.
    EXPECT_THROW(decode(tagWith({0x00}, one)), zorv::TypeError);
    // A count that is a real number rather than an integer.
    EXPECT_THROW(decode(tagWith(emptyList, {0x02, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F})), zorv::TypeError);
}

TEST_F(RecordAdapters, ReadingPastTheEndIsARangeError) {
    // The input ends at three different points: before the field count, before the first index,
    // and after two of three promised fields.
    const Bytes cut[] = {
        Bytes{0x20},                                                   // no field count
        Bytes{0x20, 0x03},                                             // no first field index
        ByteVector().raw({0x20, 0x03}).field(0, "abc").field(1, "x"),  // third field missing
    };
    for (const Bytes& bytes : cut) {
        // Catches by hand because EXPECT_THROW alone would not check the message. An exception of
        // another type leaves the test body and fails it.
        try {
            decode(bytes);
            ADD_FAILURE() << "read past the end";
        } catch (const zorv::RangeError& error) {
            EXPECT_STREQ(error.what(), "Not enough bytes available.");
        }
    }
}

}  // namespace
}  // namespace zephron
