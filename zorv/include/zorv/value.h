#pragma once
// Value: one dynamic type for everything a box can hold. Containers are immutable once built and
// shared between copies, so values pass through frames and events without deep copies. Records
// and other adapter-written values are Objects, held by shared pointer and compared by identity
// unless they define equality themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace zorv {

class Value;
class ZorvList;
class ZorvObject;

// Base of every value written by a registered type adapter (records, date-times, big integers).
class Object {
  public:
    virtual ~Object() = default;
    // Value equality; identity unless a subclass knows better.
    virtual bool equals(const Object& other) const { return this == &other; }
    // The run-time type name shown in error messages.
    virtual std::string typeName() const;
    // A short text form for diagnostics.
    virtual std::string toString() const { return "Instance of '" + typeName() + "'"; }
    // The record this object is, or null. The store asks on every write and load; a virtual call
    // is far cheaper than a cast through the class hierarchy.
    virtual ZorvObject* asRecord() { return nullptr; }
};

using Bytes = std::vector<std::uint8_t>;
using IntList = std::vector<std::int64_t>;
using DoubleList = std::vector<double>;
using BoolList = std::vector<bool>;
using StringList = std::vector<std::string>;
using ValueList = std::vector<Value>;

class ValueMap;

enum class ValueKind {
    Null,
    Int,
    Double,
    Bool,
    String,
    Bytes,
    IntList,
    DoubleList,
    BoolList,
    StringList,
    List,
    Map,
    RecordList,
    Object,
};

class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) {}  // NOLINT: null converts implicitly
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) Value(I integer)
        : v_(static_cast<std::int64_t>(integer)) {}         // NOLINT
    Value(double number) : v_(number) {}                    // NOLINT
    Value(bool flag) : v_(flag) {}                          // NOLINT
    Value(std::string text) : v_(std::move(text)) {}        // NOLINT
    Value(const char* text) : v_(std::string(text)) {}      // NOLINT
    Value(Bytes bytes) : v_(share(std::move(bytes))) {}     // NOLINT
    Value(IntList list) : v_(share(std::move(list))) {}     // NOLINT
    Value(DoubleList list) : v_(share(std::move(list))) {}  // NOLINT
    Value(BoolList list) : v_(share(std::move(list))) {}    // NOLINT
    Value(StringList list) : v_(share(std::move(list))) {}  // NOLINT
    Value(ValueList list);                                  // NOLINT
    Value(ValueMap map);                                    // NOLINT
    Value(std::shared_ptr<ZorvList> list);                  // NOLINT
    template <class T>
    requires std::is_base_of_v<Object, T> Value(std::shared_ptr<T> object)  // NOLINT
    {
        if (object) v_ = std::shared_ptr<Object>(std::move(object));
    }

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }

    std::int64_t asInt() const { return std::get<std::int64_t>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    bool asBool() const { return std::get<bool>(v_); }
    const std::string& asString() const& { return std::get<std::string>(v_); }
    // Moves the text out of a value that is going away.
    std::string asString() && { return std::get<std::string>(std::move(v_)); }
    const Bytes& asBytes() const { return *std::get<std::shared_ptr<const Bytes>>(v_); }
    const IntList& asIntList() const { return *std::get<std::shared_ptr<const IntList>>(v_); }
    const DoubleList& asDoubleList() const {
        return *std::get<std::shared_ptr<const DoubleList>>(v_);
    }
    const BoolList& asBoolList() const { return *std::get<std::shared_ptr<const BoolList>>(v_); }
    const StringList& asStringList() const {
        return *std::get<std::shared_ptr<const StringList>>(v_);
    }
    const ValueList& asList() const { return *std::get<std::shared_ptr<const ValueList>>(v_); }
    const ValueMap& asMap() const { return *std::get<std::shared_ptr<const ValueMap>>(v_); }
    const std::shared_ptr<ZorvList>& asRecordList() const {
        return std::get<std::shared_ptr<ZorvList>>(v_);
    }
    const std::shared_ptr<Object>& asObject() const {
        return std::get<std::shared_ptr<Object>>(v_);
    }
    // The object as T, or null when the value is not an object of (a subtype of) T.
    template <class T>
    std::shared_ptr<T> as() const {
        if (kind() != ValueKind::Object) return nullptr;
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // Deep equality for data; objects by Object::equals; record lists by identity.
    friend bool operator==(const Value& a, const Value& b);

    // A diagnostic text form (not an encoding).
    std::string toString() const;

  private:
    template <class C>
    static std::shared_ptr<const C> share(C&& container) {
        return std::make_shared<const C>(std::forward<C>(container));
    }

    std::variant<std::monostate, std::int64_t, double, bool, std::string,
                 std::shared_ptr<const Bytes>, std::shared_ptr<const IntList>,
                 std::shared_ptr<const DoubleList>, std::shared_ptr<const BoolList>,
                 std::shared_ptr<const StringList>, std::shared_ptr<const ValueList>,
                 std::shared_ptr<const ValueMap>, std::shared_ptr<ZorvList>,
                 std::shared_ptr<Object>>
        v_;
};

// Hash consistent with Value's ==, for maps keyed by values. Objects all hash alike, because
// their equality is theirs to define.
struct ValueHash {
    std::size_t operator()(const Value& value) const;
};

// A map that keeps its insertion order; setting an existing key replaces its value in place.
// Large maps keep a hash index beside the entries so that decoding a map stays linear.
class ValueMap {
  public:
    using Entry = std::pair<Value, Value>;

    void set(Value key, Value value);
    const Value* find(const Value& key) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

    // Equal when both hold the same keys with equal values, in any order.
    friend bool operator==(const ValueMap& a, const ValueMap& b);

  private:
    static constexpr std::size_t kIndexThreshold = 16;
    std::ptrdiff_t indexOf(const Value& key) const;

    std::vector<Entry> entries_;
    std::unordered_map<Value, std::size_t, ValueHash> index_;  // filled once entries_ is large
};

}  // namespace zorv
