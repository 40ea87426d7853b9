/*
 * Pins down the binary encoding of values and how reader and writer treat its limits. A value
 * starts with a type id byte; integers are stored as doubles, and counts and string lengths as
 * four little-endian bytes. One table of values with their bytes drives three tests: writing,
 * reading back, and cutting the bytes short. Further tests feed hand-made bytes to the reader or
 * unsuitable values to the writer and check which error type results. Keys, record lists, buffer
 * growth, nesting depth and the text form of values have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "encoding_support.h"
#include "object/zorv_list_impl.h"
#include "zorv/zorv_error.h"

namespace zorv {
namespace {

using testing::ByteVector;
using testing::decode;
using testing::encode;
using testing::hex;
using testing::toHex;

// Shared by the tests and created on first use. It has no adapters, so only the kinds the encoding
// handles by itself can be read or written.
const TypeRegistryImpl& emptyRegistry() {
    static const TypeRegistryImpl registry;
    return registry;
}

// Entries are set in the order listed, which is also the order in which the map is written.
ValueMap mapOf(std::initializer_list<std::pair<Value, Value>> entries) {
    ValueMap map;
    for (const auto& [key, value] : entries) map.set(key, value);
    return map;
}

struct EncodingCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    Value value;
    const char* bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a raw
// dump of the struct.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

// Every kind with its exact bytes. Each case also decodes back to an equal value.
const EncodingCase kEncodingCases[] = {
    {"null", Value(), "00"},
    {"int5", Value(5), "01 00 00 00 00 00 00 14 40"},
    {"intMinus1", Value(-1), "01 00 00 00 00 00 00 F0 BF"},
    {"double", Value(1.5), "02 00 00 00 00 00 00 F8 3F"},
    {"true", Value(true), "03 01"},
    {"false", Value(false), "03 00"},
    {"string", Value("abc"), "04 03 00 00 00 61 62 63"},
    {"emptyString", Value(""), "04 00 00 00 00"},
    {"utf8String", Value("\xC3\xA9"), "04 02 00 00 00 C3 A9"},
    {"bytes", Value(Bytes{1, 2}), "05 02 00 00 00 01 02"},
    {"intList", Value(IntList{1, 2}),
     "06 02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40"},
    {"doubleList", Value(DoubleList{0.5}), "07 01 00 00 00 00 00 00 00 00 00 E0 3F"},
    {"boolList", Value(BoolList{true, false}), "08 02 00 00 00 01 00"},
    {"stringList", Value(StringList{"a", ""}), "09 02 00 00 00 01 00 00 00 61 00 00 00 00"},
    {"listOfInts", Value(ValueList{1, 2}),
     "0A 02 00 00 00 01 00 00 00 00 00 00 F0 3F 01 00 00 00 00 00 00 00 40"},
    {"listWithNull", Value(ValueList{1, Value()}), "0A 02 00 00 00 01 00 00 00 00 00 00 F0 3F 00"},
    {"nestedList", Value(ValueList{Value(ValueList{})}), "0A 01 00 00 00 0A 00 00 00 00"},
    {"map", Value(mapOf({{"a", 1}})),
     "0B 01 00 00 00 04 01 00 00 00 61 01 00 00 00 00 00 00 F0 3F"},
    {"emptyMap", Value(ValueMap()), "0B 00 00 00 00"},
};

class EncodingTable : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTable, WritesExactBytes) {
    // Both sides go through toHex, so the spacing used in the table does not matter and a mismatch
    // shows as readable hex.
    EXPECT_EQ(toHex(encode(GetParam().value, emptyRegistry())), toHex(hex(GetParam().bytes)));
}

TEST_P(EncodingTable, ReadsBackEqualValueOfSameKind) {
    const Value read = decode(hex(GetParam().bytes), emptyRegistry());
    // The kind is checked separately because integers and doubles share the same eight-byte form
    // and only the type id tells them apart: 5 must not return as 5.0.
    EXPECT_EQ(read.kind(), GetParam().value.kind());
    EXPECT_EQ(read, GetParam().value) << read.toString();
}

TEST_P(EncodingTable, EveryTruncationIsARangeError) {
    const ByteVector whole = hex(GetParam().bytes);
    // Cuts run from no bytes at all to one byte short of the whole. For "null", a single byte,
    // only the empty input is tried.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        ByteVector prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        BinaryReaderImpl reader(prefix, emptyRegistry());
        try {
            reader.read();
            ADD_FAILURE() << "no error at cut " << cut;
        } catch (const RangeError& e) {
            EXPECT_STREQ(e.what(), kNotEnoughBytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EncodingTable, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueRoundTrip, KeepsValuesAtTheEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    // 2^53 in both signs is the end of the range in which a double holds every integer exactly.
    // The string with an embedded null needs its explicit length of 8, or it would stop after
    // "nul". 300 bytes need more than one byte of the count.
    const Value values[] = {
        Value(std::int64_t{1} << 53),
        Value(-(std::int64_t{1} << 53)),
        Value(0),
        Value(-0.0),
        Value(inf),
        Value(-inf),
        Value(std::numeric_limits<double>::denorm_min()),
        Value("h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9D\x84\x9E"),
        Value(std::string("nul\0byte", 8)),
        Value(Bytes(300, 0xAB)),
        Value(IntList{-(std::int64_t{1} << 53), 0, 42}),
        Value(DoubleList{-inf, 1e300}),
        Value(ValueList{Value(IntList{1}), Value(mapOf({{ValueList{1, "k"}, Value()}}))}),
        Value(mapOf({{1, "int key"}, {1.0, "double key"}, {true, "bool key"}, {Value(), "null"}})),
    };
    for (const Value& value : values) {
        EXPECT_EQ(decode(encode(value, emptyRegistry()), emptyRegistry()), value)
            << value.toString();
    }
}

TEST(ValueRoundTrip, LargeMapKeepsOrderAndLastValueOfRepeatedKey) {
    ValueMap map;
    for (int i = 0; i < 100; ++i) map.set(i, i * 2);
    // Setting an existing key again replaces the value but keeps the key's place: the size stays
    // 100 and the loop below still meets the keys as 0 to 99.
    map.set(7, "replaced");
    const Value read = decode(encode(Value(map), emptyRegistry()), emptyRegistry());
    ASSERT_EQ(read.asMap().size(), 100u);
    EXPECT_EQ(*read.asMap().find(7), Value("replaced"));
    int expectedKey = 0;
    for (const auto& [key, value] : read.asMap()) EXPECT_EQ(key, Value(expectedKey++));
}

TEST(ValueDecoding, RepeatedMapKeyKeepsLastValue) {
    // Two entries are announced, both under "a", first false and then true. One entry remains and
    // holds the later value.
    const Value read = decode(hex("0B 02 00 00 00  04 01 00 00 00 61  03 00"
                                  "  04 01 00 00 00 61  03 01"),
                              emptyRegistry());
    ASSERT_EQ(read.asMap().size(), 1u);
    EXPECT_EQ(*read.asMap().find("a"), Value(true));
}

TEST(ValueDecoding, IntegerBeyondTwoToThe53RoundsToNearestDouble) {
    const std::int64_t twoTo53 = std::int64_t{1} << 53;
    // 2^53 + 1 lies halfway between two doubles. The tie goes to the even one, 2^53, so the value
    // read back is one less than the value written.
    EXPECT_EQ(decode(encode(Value(twoTo53 + 1), emptyRegistry()), emptyRegistry()), Value(twoTo53));
}

TEST(ValueDecoding, IntegerIsTruncatedTowardZeroAndSaturates) {
    BinaryWriterImpl writer(emptyRegistry());
    // The doubles are written without type ids because readInt expects only the eight bytes. 1e30
    // does not fit in 64 bits, and converting it with a plain cast would be undefined behaviour,
    // so the reader has to clamp.
    for (double d : {2.9, -2.9, 1e30, -1e30}) writer.writeDouble(d);
    BinaryReaderImpl reader(writer.toBytes(), emptyRegistry());
    EXPECT_EQ(reader.readInt(), 2);
    EXPECT_EQ(reader.readInt(), -2);
    EXPECT_EQ(reader.readInt(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(reader.readInt(), std::numeric_limits<std::int64_t>::min());
}

// An infinity or NaN has no integer to truncate or clamp to, so it is refused, both as a single
// value and inside an integer list.
TEST(ValueDecoding, NonFiniteIntegerIsATypeError) {
    for (const char* bytes : {
             "01 00 00 00 00 00 00 F0 7F",              // +infinity
             "01 00 00 00 00 00 00 F8 7F",              // NaN
             "06 01 00 00 00 00 00 00 00 00 00 F0 FF",  // −infinity in an integer list
         }) {
        EXPECT_THROW(decode(hex(bytes), emptyRegistry()), TypeError) << bytes;
    }
}

TEST(ValueDecoding, UnassignedTypeIdsAreUnknown) {
    // 16, 17 and 18 belong to built-in adapters and 32 and 255 to the user range, but this
    // registry holds neither. The single byte is enough, because the id is rejected before any
    // payload is needed.
    for (int typeId : {13, 14, 15, 16, 17, 18, 19, 31, 32, 255}) {
        try {
            decode(ByteVector{static_cast<std::uint8_t>(typeId)}, emptyRegistry());
            ADD_FAILURE() << typeId;
        } catch (const ZorvError& e) {
            EXPECT_EQ(e.message(), "Cannot read, unknown typeId: " + std::to_string(typeId) +
                                       ". Did you forget to register an adapter?");
        }
    }
}

TEST(ValueDecoding, HugeCountFailsBeforeAllocating) {
    // Each claims four billion elements; allocating for them first would exhaust memory.
    for (const char* bytes : {"05 FF FF FF FF", "06 FF FF FF FF", "07 FF FF FF FF",
                              "08 FF FF FF FF", "09 FF FF FF FF 00", "0A FF FF FF FF 00",
                              "0B FF FF FF FF 00 00", "0C FF FF FF FF 00 00 00"}) {
        EXPECT_THROW(decode(hex(bytes), emptyRegistry()), RangeError) << bytes;
    }
}

TEST(ValueDecoding, StringsMustBeStrictUtf8) {
    const char* malformed[] = {
        "80",           // lone continuation byte
        "C3",           // sequence cut short
        "C3 28",        // bad continuation
        "C0 80",        // overlong NUL
        "E0 80 AF",     // overlong three-byte form
        "ED A0 80",     // UTF-16 surrogate
        "F4 90 80 80",  // above U+10FFFF
        "F8 88 80 80 80",
        "FF",
    };
    for (const char* text : malformed) {
        ByteVector bytes = hex(text);
        // None of the samples is longer than five bytes, so the length fits in the lowest byte and
        // the other three stay 0.
        ByteVector encoded = {4, static_cast<std::uint8_t>(bytes.size()), 0, 0, 0};
        encoded.insert(encoded.end(), bytes.begin(), bytes.end());
        EXPECT_THROW(decode(encoded, emptyRegistry()), FormatError) << text;
    }
    // A well-formed four-byte character goes through the same path and must be accepted.
    EXPECT_EQ(decode(hex("04 04 00 00 00 F0 9F 91 BD"), emptyRegistry()),
              Value("\xF0\x9F\x91\xBD"));
}

TEST(ValueDecoding, NestingDeeperThanTheLimitIsAFormatError) {
    ByteVector bytes;
    for (int i = 0; i < 300; ++i) {
        // One round appends a list with a single element, which is the next list. After 300 rounds
        // a null closes the chain, so the input is complete and depth is the only reason to refuse
        // it.
        for (std::uint8_t b : {0x0A, 0x01, 0x00, 0x00, 0x00}) bytes.push_back(b);
    }
    bytes.push_back(0);
    EXPECT_THROW(decode(bytes, emptyRegistry()), FormatError);
}

TEST(ReaderBounds, FailedReadLeavesOffsetUnchanged) {
    const ByteVector bytes = hex("01 02 03");
    BinaryReaderImpl reader(bytes, emptyRegistry());
    // Three bytes are present, while these calls need 4, 8, 4 and 4. Each must check before it
    // moves, so the offset is still 0 and the next readByte returns the first byte.
    EXPECT_THROW(reader.readUint32(), RangeError);
    EXPECT_THROW(reader.readDouble(), RangeError);
    EXPECT_THROW(reader.skip(4), RangeError);
    EXPECT_THROW(reader.readString(4), RangeError);
    EXPECT_EQ(reader.offset(), 0u);
    EXPECT_EQ(reader.readByte(), 1);
    EXPECT_EQ(reader.availableBytes(), 2u);
}

TEST(ReaderBounds, LimitHidesBytesBeyondIt) {
    const ByteVector bytes = hex("01 02 03 04 05 06");
    BinaryReaderImpl reader(bytes, emptyRegistry());
    reader.limitAvailableBytes(3);
    EXPECT_EQ(reader.availableBytes(), 3u);
    EXPECT_THROW(reader.readUint32(), RangeError);
    // The refused read consumed nothing, so after the limit is lifted the same four bytes are read
    // from the start, lowest byte first.
    reader.resetLimit();
    EXPECT_EQ(reader.readUint32(), 0x04030201u);
}

TEST(ReaderBounds, TypedListChecksWholePayloadBeforeReadingAnElement) {
    // Two doubles announced, one and a half present.
    const ByteVector bytes = hex("07 02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00");
    BinaryReaderImpl reader(bytes, emptyRegistry());
    // Takes the type id, since readDoubleList starts at the count. Two doubles need 16 bytes and
    // 12 follow, so the read fails at offset 5 although the first double is complete.
    reader.readByte();
    EXPECT_THROW(reader.readDoubleList(), RangeError);
    EXPECT_EQ(reader.offset(), 5u);  // only the count was consumed
}

struct KeyCase {
    Key key;
    const char* bytes;
};

// A key starts with its kind. 00 is followed by an unsigned 32-bit integer, which makes 4294967295
// the largest; 01 is followed by a one-byte length and the text. atEnd confirms that reading takes
// exactly the bytes written.
TEST(KeyEncoding, WritesAndReadsBothKinds) {
    const KeyCase cases[] = {
        {Key(7), "00 07 00 00 00"},
        {Key(0), "00 00 00 00 00"},
        {Key(std::int64_t{4294967295}), "00 FF FF FF FF"},
        {Key("name"), "01 04 6E 61 6D 65"},
        {Key(""), "01 00"},
    };
    for (const auto& c : cases) {
        BinaryWriterImpl writer(emptyRegistry());
        writer.writeKey(c.key);
        EXPECT_EQ(toHex(testing::bytesOf(writer)), toHex(hex(c.bytes)));
        const ByteVector bytes = hex(c.bytes);
        BinaryReaderImpl reader(bytes, emptyRegistry());
        EXPECT_EQ(reader.readKey(), c.key);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(KeyEncoding, RefusesKeysTheEncodingCannotHold) {
    // One below the lowest integer, one above the highest, and a string one character too long for
    // its length byte. The offset of 0 shows that the check comes before the kind byte is written.
    const Key outOfRange[] = {Key(-1), Key(std::int64_t{4294967296}), Key(std::string(256, 'k'))};
    for (const Key& key : outOfRange) {
        BinaryWriterImpl writer(emptyRegistry());
        EXPECT_THROW(writer.writeKey(key), TypeError) << key.toString();
        EXPECT_EQ(writer.offset(), 0u);
    }
    BinaryWriterImpl writer(emptyRegistry());
    EXPECT_NO_THROW(writer.writeKey(Key(std::string(255, 'k'))));
    EXPECT_THROW(writer.writeKey(Key("\xFF")), FormatError);
}

TEST(KeyEncoding, UnknownKeyKindIsReported) {
    // Only kinds 0 and 1 exist. The four bytes after the 2 would suffice for an integer key, so
    // the error comes from the kind and not from a shortage of bytes.
    const ByteVector bytes = hex("02 00 00 00 00");
    BinaryReaderImpl reader(bytes, emptyRegistry());
    try {
        reader.readKey();
        ADD_FAILURE();
    } catch (const ZorvError& e) {
        EXPECT_EQ(e.message(), "Unsupported key type. Frame might be corrupted.");
    }
}

// A record list with fixed keys, standing in for one resolved in a box.
class FixedList : public ZorvList {
  public:
    FixedList(std::string name, std::vector<Key> keys) : name_(std::move(name)), keys_(keys) {}
    const std::string& boxName() const override { return name_; }
    // The writer takes a list's keys from here, so the test decides exactly which keys are
    // encoded.
    std::vector<Key> keysForWriting() override { return keys_; }

  private:
    std::string name_;
    std::vector<Key> keys_;
};

TEST(RecordListEncoding, WritesBoxNameOneBytePerCharacterAndKeys) {
    auto list = std::make_shared<FixedList>("t\xC3\xA9", std::vector<Key>{1, "x"});
    const ByteVector bytes = encode(Value(list), emptyRegistry());
    // After 0C come the key count 2, the name length 2 and the name 74 E9: "é" takes two bytes in
    // UTF-8 but one here. Key 1 follows as 00 01 00 00 00 and "x" as 01 01 78. Reading turns the
    // name back into UTF-8.
    EXPECT_EQ(toHex(bytes), toHex(hex("0C 02 00 00 00 02 74 E9 00 01 00 00 00 01 01 78")));

    const Value read = decode(bytes, emptyRegistry());
    auto readList = std::dynamic_pointer_cast<ZorvListImpl>(read.asRecordList());
    ASSERT_TRUE(readList);
    EXPECT_EQ(readList->boxName(), "t\xC3\xA9");
    EXPECT_EQ(readList->keys(), (std::vector<Key>{1, "x"}));
}

TEST(RecordListEncoding, BoxNameBeyondOneBytePerCharacterIsRefused) {
    // U+2713 is above U+00FF and has no one-byte form. Refusing it keeps the name from being
    // stored altered.
    auto list = std::make_shared<FixedList>("\xE2\x9C\x93", std::vector<Key>{});
    EXPECT_THROW(encode(Value(list), emptyRegistry()), TypeError);
}

class Gadget : public Object {
  public:
    std::string typeName() const override { return "Gadget"; }
};

class Unnamed : public Object {};

TEST(ValueWriting, ObjectWithoutAdapterNamesItsType) {
    try {
        encode(Value(std::make_shared<Gadget>()), emptyRegistry());
        ADD_FAILURE();
    } catch (const ZorvError& e) {
        EXPECT_EQ(e.message(),
                  "Cannot write, unknown type: Gadget. Did you forget to register an adapter?");
    }
    // Without an override the type name is derived from the class. Only a substring is checked,
    // because the surrounding text may differ between compilers.
    EXPECT_NE(Unnamed().typeName().find("Unnamed"), std::string::npos);
}

TEST(ValueWriting, BufferStartsAt4096AndGrowsToPowersOfTwo) {
    BinaryWriterImpl writer(emptyRegistry());
    EXPECT_EQ(writer.capacity(), 4096u);
    const std::string text(5000, 'x');
    writer.write(Value(text));
    // The id, the length and the text need 1 + 4 + 5000 = 5005 bytes. 8192 would hold them, yet
    // 16384 is expected, so growth leaves spare room beyond the next power of two.
    EXPECT_EQ(writer.capacity(), 16384u);
    EXPECT_EQ(decode(testing::bytesOf(writer), emptyRegistry()), Value(text));
}

TEST(ValueWriting, InvalidUtf8IsRefused) {
    BinaryWriterImpl writer(emptyRegistry());
    EXPECT_THROW(writer.write(Value("\xC3")), FormatError);
    // The second string is an encoded surrogate, which shows that list elements are checked as
    // well as single strings.
    EXPECT_THROW(writer.write(Value(StringList{"ok", "\xED\xA0\x80"})), FormatError);
}

TEST(ValueWriting, NestingIsLimitedSoThatEverythingWrittenReadsBack) {
    // Starts from null and wraps it in a one-element list once per step, so nested(2) is [[null]]
    // and counts as three values deep.
    auto nested = [](int depth) {
        Value value;
        for (int i = 0; i < depth; ++i) value = Value(ValueList{value});
        return value;
    };
    const Value deepest = nested(255);  // 255 lists around a null: 256 values deep
    EXPECT_EQ(decode(encode(deepest, emptyRegistry()), emptyRegistry()), deepest);
    // 256 lists around a null make 257 levels, one too many. The writer reports a TypeError,
    // whereas the reader calls excessive depth in its input a FormatError.
    EXPECT_THROW(encode(nested(256), emptyRegistry()), TypeError);
}

TEST(ValueText, ReadsLikeTheValue) {
    EXPECT_EQ(Value().toString(), "null");
    // The ".0" keeps a whole double distinguishable from an integer in text. Strings, by contrast,
    // appear without quotes.
    EXPECT_EQ(Value(2.0).toString(), "2.0");
    EXPECT_EQ(Value(0.1).toString(), "0.1");
    EXPECT_EQ(Value(ValueList{1, "a", true}).toString(), "[1, a, true]");
    EXPECT_EQ(Value(mapOf({{"k", DoubleList{1.5}}})).toString(), "{k: [1.5]}");
}

}  // namespace
}  // namespace zorv
