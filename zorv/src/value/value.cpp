/*
 * Gives values their equality, text form and hash, each by a switch on the kind that recurses into
 * lists and maps, and implements the map, which keeps its entries in order of insertion. Equality
 * and hash have to change together: values that compare equal must hash alike, or a map large
 * enough to use its index would miss keys it holds.
 */
#include "zorv/value.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "util/type_name.h"
#include "zorv/zorv_list.h"

namespace zorv {

namespace {

// The shifted seed makes order count, so the lists 1, 2 and 2, 1 will as a rule hash differently.
std::size_t combine(std::size_t seed, std::size_t hash) {
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashDouble(double d) {
    // 0.0 and -0.0 are equal, so they must hash alike.
    return d == 0.0 ? 0 : std::hash<double>{}(d);
}

template <class List, class ElementHash>
std::size_t hashList(const List& list, ElementHash elementHash) {
    std::size_t seed = list.size();
    for (const auto& element : list) seed = combine(seed, elementHash(element));
    return seed;
}

std::string doubleToString(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char text[64];
    // Whole numbers show a ".0" so they read as doubles, up to where exponents take over.
    const bool whole = d == std::trunc(d) && std::fabs(d) < 1e21;
    // Fixed notation keeps the exponent out of whole numbers: 1e20 prints as 1 with twenty zeros,
    // then ".0". Below 1e21 that is at most 21 digits and a sign, well within the buffer. Other
    // values take the shortest form that reads back the same, such as 0.1 or 1e+21.
    auto result = whole ? std::to_chars(text, text + sizeof text, d, std::chars_format::fixed)
                        : std::to_chars(text, text + sizeof text, d);
    std::string out(text, result.ptr);
    if (whole) out += ".0";
    return out;
}

template <class List, class Format>
std::string listToString(const List& list, Format format) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : list) {
        if (!first) out += ", ";
        first = false;
        out += format(element);
    }
    return out + "]";
}

}  // namespace

// For a polymorphic object typeid gives the run-time type, so a derived class is shown under its
// own name.
std::string Object::typeName() const { return readableTypeName(typeid(*this).name()); }

Value::Value(ValueList list) : v_(share(std::move(list))) {}
Value::Value(ValueMap map) : v_(share(std::move(map))) {}
Value::Value(std::shared_ptr<ZorvList> list) {
    // A null pointer leaves the value at its default, so no RecordList value is made here that
    // would fail when dereferenced.
    if (list) v_ = std::move(list);
}

bool operator==(const Value& a, const Value& b) {
    // There is no numeric conversion: the integer 1 and the double 1.0 are different values, and
    // so different map keys.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::Int:
            return a.asInt() == b.asInt();
        case ValueKind::Double:
            // NaN is unequal even to itself, while 0.0 equals -0.0.
            return a.asDouble() == b.asDouble();
        case ValueKind::Bool:
            return a.asBool() == b.asBool();
        case ValueKind::String:
            return a.asString() == b.asString();
        case ValueKind::Bytes:
            return a.asBytes() == b.asBytes();
        case ValueKind::IntList:
            return a.asIntList() == b.asIntList();
        case ValueKind::DoubleList:
            return a.asDoubleList() == b.asDoubleList();
        case ValueKind::BoolList:
            return a.asBoolList() == b.asBoolList();
        case ValueKind::StringList:
            return a.asStringList() == b.asStringList();
        case ValueKind::List:
            return a.asList() == b.asList();
        case ValueKind::Map:
            return a.asMap() == b.asMap();
        case ValueKind::RecordList:
            // Record lists compare by identity, as pointers: two lists with the same records are
            // still unequal. The hash uses the address to match.
            return a.asRecordList() == b.asRecordList();
        case ValueKind::Object:
            // The same object is equal without a call; otherwise the left operand's `equals`
            // decides.
            return a.asObject() == b.asObject() || a.asObject()->equals(*b.asObject());
    }
    return false;
}

std::string Value::toString() const {
    switch (kind()) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Int:
            return std::to_string(asInt());
        case ValueKind::Double:
            return doubleToString(asDouble());
        case ValueKind::Bool:
            return asBool() ? "true" : "false";
        case ValueKind::String:
            // Texts carry no quotes or escapes, inside lists too, so a list holding the one text
            // "a, b" prints like a list of "a" and "b". The result is for display, not for
            // parsing.
            return asString();
        case ValueKind::Bytes:
            return listToString(asBytes(), [](std::uint8_t b) { return std::to_string(b); });
        case ValueKind::IntList:
            return listToString(asIntList(), [](std::int64_t i) { return std::to_string(i); });
        case ValueKind::DoubleList:
            return listToString(asDoubleList(), doubleToString);
        case ValueKind::BoolList:
            return listToString(asBoolList(), [](bool b) { return b ? "true" : "false"; });
        case ValueKind::StringList:
            return listToString(asStringList(), [](const std::string& s) { return s; });
        case ValueKind::List:
            return listToString(asList(), [](const Value& v) { return v.toString(); });
        case ValueKind::Map: {
            std::string out = "{";
            bool first = true;
            for (const auto& [key, value] : asMap()) {
                if (!first) out += ", ";
                first = false;
                out += key.toString() + ": " + value.toString();
            }
            return out + "}";
        }
        case ValueKind::RecordList:
            return "ZorvList(box: " + asRecordList()->boxName() + ")";
        case ValueKind::Object:
            return asObject()->toString();
    }
    return {};
}

std::size_t ValueHash::operator()(const Value& value) const {
    const auto kind = static_cast<std::size_t>(value.kind());
    switch (value.kind()) {
        case ValueKind::Null:
            return kind;
        case ValueKind::Int:
            return combine(kind, std::hash<std::int64_t>{}(value.asInt()));
        case ValueKind::Double:
            return combine(kind, hashDouble(value.asDouble()));
        case ValueKind::Bool:
            return combine(kind, value.asBool());
        case ValueKind::String:
            return combine(kind, std::hash<std::string>{}(value.asString()));
        case ValueKind::Bytes:
            return combine(kind, hashList(value.asBytes(), std::hash<std::uint8_t>{}));
        case ValueKind::IntList:
            return combine(kind, hashList(value.asIntList(), std::hash<std::int64_t>{}));
        case ValueKind::DoubleList:
            return combine(kind, hashList(value.asDoubleList(), hashDouble));
        case ValueKind::BoolList:
            return combine(kind, std::hash<std::vector<bool>>{}(value.asBoolList()));
        case ValueKind::StringList:
            return combine(kind, hashList(value.asStringList(), std::hash<std::string>{}));
        case ValueKind::List:
            return combine(kind, hashList(value.asList(), *this));
        case ValueKind::Map: {
            // Order-free, like map equality.
            std::size_t sum = value.asMap().size();
            // A sum is the same in whatever order the entries come, while combine ties a key to
            // its own value, so {a: 1, b: 2} and {a: 2, b: 1} will as a rule differ.
            for (const auto& [k, v] : value.asMap()) sum += combine((*this)(k), (*this)(v));
            return combine(kind, sum);
        }
        case ValueKind::RecordList:
            return combine(kind, std::hash<const void*>{}(value.asRecordList().get()));
        case ValueKind::Object:
            // What makes two objects equal is known to their `equals` alone, so the hash can
            // promise no more than the kind. Objects used as keys therefore all collide and are
            // told apart by equality.
            return kind;
    }
    return kind;
}

std::ptrdiff_t ValueMap::indexOf(const Value& key) const {
    // An empty index means that the map is still small and is scanned instead.
    if (!index_.empty()) {
        auto found = index_.find(key);
        return found == index_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    // Map keys are nearly always texts: those are compared here, without the general equality.
    const bool text = key.kind() == ValueKind::String;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Value& candidate = entries_[i].first;
        const bool equal =
            text ? candidate.kind() == ValueKind::String && candidate.asString() == key.asString()
                 : candidate == key;
        if (equal) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void ValueMap::set(Value key, Value value) {
    // A key already present keeps its place and its first key object; just the value changes.
    if (auto i = indexOf(key); i >= 0) {
        entries_[static_cast<std::size_t>(i)].second = std::move(value);
        return;
    }
    // This must precede the move of `key` into the entries, and the size read here is the position
    // the new entry is about to take.
    if (!index_.empty()) index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    // Reached once, when the map grows to the threshold: the entries so far, the new one included,
    // are indexed together, and later ones are added singly above.
    if (index_.empty() && entries_.size() >= kIndexThreshold) {
        index_.reserve(entries_.size() * 2);
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    }
}

const Value* ValueMap::find(const Value& key) const {
    auto i = indexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

bool operator==(const ValueMap& a, const ValueMap& b) {
    if (a.size() != b.size()) return false;
    // With equal sizes and unique keys, which `set` maintains, finding a's entries in b is enough;
    // order plays no part, so {a: 1, b: 2} equals {b: 2, a: 1}.
    for (const auto& [key, value] : a) {
        const Value* other = b.find(key);
        if (!other || !(*other == value)) return false;
    }
    return true;
}

}  // namespace zorv
