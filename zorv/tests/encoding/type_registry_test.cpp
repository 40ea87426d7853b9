/*
 * Checks how type adapters are registered, chosen and used. Small Animal, Dog and Puppy classes
 * form an inheritance chain, so a lookup can match a value exactly or through a base class, and
 * NameAdapter supplies an adapter under a given id for any of them. The first group of tests
 * registers these in a fresh registry and looks them up by stored id or by value. The
 * BuiltinAdapters fixture instead fills its registry with the built-in date-time and big integer
 * adapters, then compares exact bytes, round trips and range limits. The last test covers the text
 * form of date-times.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "adapters/builtin_adapters.h"
#include "encoding_support.h"
#include "zorv/console.h"
#include "zorv/zorv_error.h"

namespace zorv {
namespace {

using testing::decode;
using testing::encode;
using testing::hex;
using testing::toHex;

class Animal : public Object {
  public:
    explicit Animal(std::string name = "") : name(std::move(name)) {}
    // The dynamic types must be the same, not merely related: a Dog "rex" does not equal an Animal
    // "rex". A round trip that brought back the wrong class would therefore fail the comparison.
    bool equals(const Object& other) const override {
        const auto* animal = dynamic_cast<const Animal*>(&other);
        return animal && typeid(*animal) == typeid(*this) && animal->name == name;
    }
    std::string name;
};
class Dog : public Animal {
  public:
    using Animal::Animal;
};
class Puppy : public Dog {
  public:
    using Dog::Dog;
};

// Writes the name; reads back an object of type T.
template <class T, class Registered = T>
class NameAdapter : public TypeAdapter<Registered> {
  public:
    explicit NameAdapter(int id) : id_(id) {}
    int typeId() const override { return id_; }
    std::shared_ptr<Registered> read(BinaryReader& reader) override {
        // T is the class created and Registered the class the registry knows, so T must be
        // Registered itself or derive from it.
        return std::make_shared<T>(reader.readString());
    }
    void write(BinaryWriter& writer, const Registered& value) override {
        // The cast matters when Registered is Object, which has no name. It is unchecked, so the
        // value must really be an Animal.
        writer.writeString(static_cast<const Animal&>(value).name);
    }

  private:
    int id_;
};

template <class T>
std::shared_ptr<TypeAdapter<T>> adapter(int id) {
    return std::make_shared<NameAdapter<T>>(id);
}

// Collects console lines for as long as it lives, then puts the previous sink back. The installed
// sink holds a pointer to this object, so the object must stay where it is until its destructor
// runs.
class ConsoleCapture {
  public:
    ConsoleCapture() {
        previous_ = setConsoleSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~ConsoleCapture() { setConsoleSink(std::move(previous_)); }
    std::vector<std::string> lines;

  private:
    ConsoleSink previous_;
};

// Turns a ZorvError into its message so that tests can compare text. Other exception types pass
// through and fail the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ZorvError& e) {
        return e.message();
    }
    return "<no error>";
}

TEST(TypeRegistry, UserIdsAreStoredThirtyTwoHigher) {
    TypeRegistryImpl registry;
    registry.registerAdapter<Animal>(adapter<Animal>(0));
    // 223 is the highest id a user may take: 223 + 32 = 255, the largest value that fits the
    // single type id byte.
    registry.registerAdapter<Dog>(adapter<Dog>(223));
    registry.registerAdapter<Puppy>(adapter<Puppy>(2));
    ASSERT_NE(registry.findAdapterForTypeId(32), nullptr);
    EXPECT_EQ(registry.findAdapterForTypeId(32)->typeId, 32);
    EXPECT_EQ(registry.findAdapterForTypeId(255)->valueType, typeid(Dog));
    EXPECT_EQ(registry.findAdapterForTypeId(34)->valueType, typeid(Puppy));
    // The id given at registration is not itself a key: Puppy was registered as 2 and is found
    // only under 34.
    EXPECT_EQ(registry.findAdapterForTypeId(2), nullptr);
    EXPECT_EQ(registry.findAdapterForTypeId(0), nullptr);
}

TEST(TypeRegistry, RefusesIdsOutsideTheUserRange) {
    TypeRegistryImpl registry;
    // 224 is the first id too high, as 224 + 32 = 256 no longer fits in a byte. The message
    // repeats the id as the caller gave it, without the 32.
    for (int id : {224, -1, 1000}) {
        EXPECT_EQ(errorOf([&] { registry.registerAdapter<Animal>(adapter<Animal>(id)); }),
                  "TypeId " + std::to_string(id) + " not allowed.");
    }
    EXPECT_EQ(registry.findAdapterForValue(Value(std::make_shared<Animal>())), nullptr);
}

TEST(TypeRegistry, SecondAdapterForAnIdFailsAndChangesNothing) {
    TypeRegistryImpl registry;
    registry.registerAdapter<Animal>(adapter<Animal>(2));
    // The message names the caller's id 2, although the clash is on the stored id 34.
    EXPECT_EQ(errorOf([&] { registry.registerAdapter<Dog>(adapter<Dog>(2)); }),
              "There is already a TypeAdapter for typeId 2.");
    EXPECT_EQ(registry.findAdapterForTypeId(34)->valueType, typeid(Animal));
    // The refused Dog adapter is not used for dogs either.
    EXPECT_EQ(registry.findAdapterForValue(Value(std::make_shared<Dog>()))->valueType,
              typeid(Animal));
}

TEST(TypeRegistry, ExactTypeAnywhereBeatsAnEarlierSubtypeMatch) {
    TypeRegistryImpl registry;
    registry.registerAdapter<Animal>(adapter<Animal>(0));
    registry.registerAdapter<Dog>(adapter<Dog>(1));
    auto typeIdFor = [&](Value value) {
        const ResolvedAdapter* found = registry.findAdapterForValue(value);
        return found ? found->typeId : -1;
    };
    // Animal was registered first and also matches a Dog, but Dog's own adapter wins: 1 + 32 = 33.
    EXPECT_EQ(typeIdFor(Value(std::make_shared<Dog>())), 33);
    EXPECT_EQ(typeIdFor(Value(std::make_shared<Animal>())), 32);
    // No exact match: the first subtype match in registration order.
    EXPECT_EQ(typeIdFor(Value(std::make_shared<Puppy>())), 32);
    EXPECT_EQ(typeIdFor(Value("not an object")), -1);
}

TEST(TypeRegistry, InternalRegistrationReplacesAndKeepsItsPlace) {
    TypeRegistryImpl registry;
    // The flag marks an internal registration: the id is stored as given, so 20 stays 20, and a
    // repeated id replaces the earlier adapter instead of failing.
    registry.registerAdapter<Animal>(adapter<Animal>(20), true);
    registry.registerAdapter<Animal>(adapter<Animal>(21), true);
    auto replacement = adapter<Animal>(20);
    registry.registerAdapter<Animal>(replacement, true);
    EXPECT_EQ(registry.findAdapterForTypeId(20)->adapter, replacement);
    // A subtype match takes the first adapter in order: still the one under 20.
    EXPECT_EQ(registry.findAdapterForValue(Value(std::make_shared<Puppy>()))->typeId, 20);
}

TEST(TypeRegistry, WarnsOnlyForTheRootObjectType) {
    // The capture has to be in place before the registrations, because the warning is printed
    // while registerAdapter runs.
    ConsoleCapture console;
    TypeRegistryImpl registry;
    registry.registerAdapter<Animal>(adapter<Animal>(0));
    EXPECT_TRUE(console.lines.empty());
    registry.registerAdapter<Object>(std::make_shared<NameAdapter<Animal, Object>>(1));
    // Fatal on purpose: the next check indexes the first line, which must exist.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0],
              "Registering type adapters for dynamic type is must be avoided, otherwise all the "
              "write requests to Zorv will be handled by given adapter. Please explicitly provide "
              "adapter type on registerAdapter method to avoid this kind of issues. For example "
              "if you want to register MyTypeAdapter for MyType class you can call like this: "
              "registerAdapter<MyType>(MyTypeAdapter())");
    // The warning does not stop the registration: id 1 is still found as 33.
    EXPECT_NE(registry.findAdapterForTypeId(33), nullptr);
}

TEST(TypeRegistry, AdapterValuesRoundTripThroughTheirEffectiveId) {
    TypeRegistryImpl registry;
    registry.registerAdapter<Dog>(adapter<Dog>(3));
    const Value rex(std::make_shared<Dog>("rex"));
    const auto bytes = encode(Value(ValueList{rex}), registry);
    // 0A is a list and 01 00 00 00 its count. 23 is 35, the adapter's id 3 plus 32. Then come the
    // name's length 3 and "rex". The adapter writes only the name; the id before it comes from the
    // writer.
    EXPECT_EQ(toHex(bytes), toHex(hex("0A 01 00 00 00 23 03 00 00 00 72 65 78")));
    EXPECT_EQ(decode(bytes, registry), Value(ValueList{rex}));
}

class BuiltinAdapters : public ::testing::Test {
  protected:
    BuiltinAdapters() { registerBuiltinAdapters(registry); }
    TypeRegistryImpl registry;
};

TEST_F(BuiltinAdapters, RegisteredInOrderUnderTheirOwnIds) {
    EXPECT_EQ(registry.findAdapterForTypeId(18)->valueType, typeid(DateTime));
    EXPECT_EQ(registry.findAdapterForTypeId(16)->valueType, typeid(DateTimeWithoutTZ));
    EXPECT_EQ(registry.findAdapterForTypeId(17)->valueType, typeid(BigInt));
    // 50 would be 18 + 32, so finding nothing there shows that built-in ids are not shifted.
    EXPECT_EQ(registry.findAdapterForTypeId(50), nullptr);
}

// The written and the expected value are kept apart because a date-time loses its microseconds on
// the way.
struct BuiltinCase {
    const char* name;
    Value written;
    const char* bytes;
    Value read;
};

// A date-time is its id, the milliseconds as a little-endian double and, for id 18 (hex 12), a UTC
// flag. 1'000'999 microseconds become 1000 ms, stored as 00 00 00 00 00 40 8F 40, and read back as
// 1'000'000. A big integer is a length byte and its decimal text: "-12345" has length 06, sign
// included.
TEST_F(BuiltinAdapters, WriteExactBytesAndReadBack) {
    const BuiltinCase cases[] = {
        {"utc date-time drops its microseconds", Value(std::make_shared<DateTime>(1'000'999, true)),
         "12 00 00 00 00 00 40 8F 40 01", Value(std::make_shared<DateTime>(1'000'000, true))},
        {"local date-time", Value(std::make_shared<DateTime>(-2'000'000, false)),
         "12 00 00 00 00 00 40 9F C0 00", Value(std::make_shared<DateTime>(-2'000'000, false))},
        {"milliseconds truncate toward zero", Value(std::make_shared<DateTime>(-1'500, true)),
         "12 00 00 00 00 00 00 F0 BF 01", Value(std::make_shared<DateTime>(-1'000, true))},
        {"date-time without time zone takes 16 though 18 comes first",
         Value(std::make_shared<DateTimeWithoutTZ>(1'000'000)), "10 00 00 00 00 00 40 8F 40",
         Value(std::make_shared<DateTimeWithoutTZ>(1'000'000))},
        {"negative big integer", Value(std::make_shared<BigInt>("-12345")),
         "11 06 2D 31 32 33 34 35", Value(std::make_shared<BigInt>("-12345"))},
        {"big integer beyond 64 bits", Value(std::make_shared<BigInt>("123456789012345678901")),
         "11 15 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 30 31",
         Value(std::make_shared<BigInt>("123456789012345678901"))},
    };
    for (const auto& c : cases) {
        const auto bytes = encode(c.written, registry);
        EXPECT_EQ(toHex(bytes), toHex(hex(c.bytes))) << c.name;
        const Value read = decode(bytes, registry);
        EXPECT_EQ(read, c.read) << c.name << ": " << read.toString();
        const Object& readObject = *read.asObject();
        const Object& expectedObject = *c.read.asObject();
        // typeid on these references gives the dynamic type, so a DateTime returned in place of a
        // DateTimeWithoutTZ is caught.
        EXPECT_EQ(typeid(readObject), typeid(expectedObject)) << c.name;
    }
}

TEST_F(BuiltinAdapters, DateTimeOutsideTheRangeIsARangeError) {
    const auto limit = hex("12 00 00 DC C2 08 B2 3E 43 01");  // 8.64e15 ms
    EXPECT_EQ(decode(limit, registry).as<DateTime>()->millisecondsSinceEpoch(),
              8'640'000'000'000'000);
    // At this size neighbouring doubles are 1 apart, so raising the lowest byte from 00 to 01
    // means exactly one millisecond more. C3 in place of 43 sets the sign bit.
    for (const char* bytes : {"12 01 00 DC C2 08 B2 3E 43 01",  // one step beyond
                              "10 01 00 DC C2 08 B2 3E C3"}) {  // and below, without time zone
        EXPECT_THROW(decode(hex(bytes), registry), RangeError) << bytes;
    }
}

// What the reader refuses the writer refuses too, so that every date-time written reads back.
TEST_F(BuiltinAdapters, DateTimeOutsideTheRangeIsNotWritten) {
    // The extra 999 microseconds are dropped when converting to milliseconds, which leaves exactly
    // the limit. One more microsecond makes a whole millisecond and goes past it.
    const std::int64_t limitMicros = 8'640'000'000'000'000'999;
    EXPECT_NO_THROW(encode(Value(std::make_shared<DateTime>(limitMicros, true)), registry));
    EXPECT_NO_THROW(encode(Value(std::make_shared<DateTimeWithoutTZ>(-limitMicros)), registry));
    for (const Value& beyond :
         {Value(std::make_shared<DateTime>(limitMicros + 1, true)),
          Value(std::make_shared<DateTimeWithoutTZ>(-limitMicros - 1)),
          Value(std::make_shared<DateTime>(std::numeric_limits<std::int64_t>::max(), false))}) {
        EXPECT_THROW(encode(beyond, registry), TypeError) << beyond.toString();
    }
}

TEST_F(BuiltinAdapters, BigIntegerTextMustParse) {
    // In order: "12a", an empty text, a sign without digits, a plus sign, and a byte that is no
    // digit.
    for (const char* bytes : {"11 03 31 32 61", "11 00", "11 01 2D", "11 02 2B 31", "11 01 FF"}) {
        EXPECT_THROW(decode(hex(bytes), registry), FormatError) << bytes;
    }
    EXPECT_EQ(BigInt("-000").toDecimal(), "0");
    EXPECT_EQ(BigInt("007").toDecimal(), "7");
}

TEST_F(BuiltinAdapters, BigIntegerLongerThan255DigitsIsRefused) {
    // The length is stored in one byte, so 255 characters is the most it can announce.
    EXPECT_NO_THROW(encode(Value(std::make_shared<BigInt>(std::string(255, '9'))), registry));
    EXPECT_THROW(encode(Value(std::make_shared<BigInt>(std::string(256, '9'))), registry),
                 TypeError);
}

TEST(DateTimeText, ShowsMillisecondsAndMicrosecondsWhenPresent) {
    EXPECT_EQ(DateTime(1'000'000, true).toString(), "1970-01-01 00:00:01.000Z");
    EXPECT_EQ(DateTime(1'000'999, true).toString(), "1970-01-01 00:00:01.000999Z");
    // One microsecond before the epoch belongs to the previous second, so the fraction counts up
    // from 23:59:59 rather than showing a negative part.
    EXPECT_EQ(DateTime(-1, true).toString(), "1969-12-31 23:59:59.999999Z");
    EXPECT_EQ(DateTime(951'782'400'000'000, true).toString(), "2000-02-29 00:00:00.000Z");
    // Year 0 is counted, so this date is two calendar years before 0001-01-01.
    EXPECT_EQ(DateTime(-62'198'755'200'000'000, true).toString(), "-0001-01-01 00:00:00.000Z");
}

}  // namespace
}  // namespace zorv
