/*
 * Turns the boxes of a folder into one JSON document and reads such a document back into boxes of
 * keys and values. Writing runs from writeExportDocument through exportedValue, which calls itself
 * for nested lists, maps and records; reading runs from readExportDocument through valueAt and
 * taggedAt. Null, booleans, integers, texts and general lists use JSON's own forms, and the other
 * kinds become objects told apart by their member names, so a tag changed on one side must change
 * on the other. The readers pass a place such as boxes.notes[3].value down their calls, and the
 * first mismatch throws a DocumentError that names it.
 */
#include "export_document.h"

#include <zorv/box_file_reader.h>
#include <zorv/box_name.h>
#include <zorv/builtin_types.h>
#include <zorv/format.h>
#include <zorv/unreadable_value.h>
#include <zorv/zorv_error.h>
#include <zorv/zorv_list.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>

#include "field_records.h"
#include "json_output.h"

namespace zephron::data {
namespace {

using zorv::Value;
using zorv::ValueKind;

// Written at the head of a document and compared for equality on import, so a new number makes the
// reader refuse documents that carry the old one. The message in readExportDocument spells the 1
// out and has to follow.
constexpr int kDocumentVersion = 1;

// ---- Writing -----------------------------------------------------------------------------

// What JSON has no number for.
const char* nonFiniteName(double number) {
    // NaN has to be tested first: it compares false with everything, so the next line would name
    // it "-Infinity".
    if (std::isnan(number)) return "NaN";
    return number > 0 ? "Infinity" : "-Infinity";
}

// A double's number for reading ("NaN", "Infinity", "-Infinity" as texts) and its bits, which are
// what an import takes.
std::string exportedDouble(double number) {
    // "0x", sixteen digits and the closing NUL take 19 bytes. The padding with zeros matters,
    // because doubleAt accepts exactly 18 characters: 1.0 becomes 0x3ff0000000000000 and 0.0
    // becomes 0x0000000000000000.
    char bits[24];
    std::snprintf(bits, sizeof bits, "0x%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(number)));
    std::string readable;
    if (!std::isfinite(number)) {
        readable = jsonString(nonFiniteName(number));
    } else {
        char text[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, which the comparison in doubleAt relies on. It writes no closing NUL, so the
        // returned end gives the length.
        readable.assign(text, std::to_chars(text, text + sizeof text, number).ptr);
    }
    return "{\"double\": " + readable + ", \"bits\": \"" + bits + "\"}";
}

// Joins what toJson gives for the items. A separator is due once something follows the opening
// bracket, which holds as long as toJson gives no empty text; no items give [].
template <class Items, class ToJson>
std::string array(const Items& items, ToJson toJson) {
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1) out += ", ";
        out += toJson(item);
    }
    return out + "]";
}

// The json goes in as it stands, so it must already be valid JSON: a text has to pass through
// jsonString or hexText first. The tag is not escaped either.
std::string tagged(const char* tag, const std::string& json) {
    return std::string("{\"") + tag + "\": " + json + "}";
}

// Declared ahead because exportedObject and exportedValue call each other.
std::string exportedValue(const Value& value);

// Bytes as a JSON string of two hexadecimal digits a byte.
std::string hexText(const zorv::Bytes& bytes) {
    std::string hex = "\"";
    for (const std::uint8_t byte : bytes) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex + "\"";
}

// Finds the object's class by trying the casts in turn. A class added here needs its tag in
// taggedAt too, or the document could be written but not read back.
std::string exportedObject(const zorv::Object& object) {
    if (const auto* record = dynamic_cast<const FieldRecord*>(&object)) {
        // The fields are pairs of index and value in the order the record holds them. A record of
        // type 40 whose field 0 holds 7 becomes {"record": 40, "fields": [[0, 7]]}.
        return "{\"record\": " + std::to_string(record->typeId()) + ", \"fields\": " +
               array(record->fields(),
                     [](const FieldRecord::Field& field) {
                         return "[" + std::to_string(field.first) + ", " +
                                exportedValue(field.second) + "]";
                     }) +
               "}";
    }
    if (const auto* time = dynamic_cast<const zorv::DateTimeWithoutTZ*>(&object)) {
        return tagged("dateTimeWithoutTZ",
                      "{\"microseconds\": " + std::to_string(time->microsecondsSinceEpoch()) + "}");
    }
    if (const auto* time = dynamic_cast<const zorv::DateTime*>(&object)) {
        return tagged("dateTime",
                      "{\"microseconds\": " + std::to_string(time->microsecondsSinceEpoch()) +
                          ", \"utc\": " + (time->isUtc() ? "true" : "false") + "}");
    }
    if (const auto* big = dynamic_cast<const zorv::BigInt*>(&object)) {
        return tagged("bigInt", jsonString(big->toDecimal()));
    }
    // Only the raw encoding is written, not the reason why the value could not be read.
    if (const auto* unreadable = dynamic_cast<const zorv::UnreadableValue*>(&object)) {
        return tagged("unreadable", hexText(unreadable->encoding()));
    }
    // The registry reads every other type id as a FieldRecord.
    throw std::logic_error("Cannot export a value of type " + object.typeName());
}

std::string exportedValue(const Value& value) {
    // std::to_string is overloaded and so cannot be handed to array by its name alone; the lambda
    // settles on 64-bit integers.
    const auto integer = [](std::int64_t n) { return std::to_string(n); };
    switch (value.kind()) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Int:
            return integer(value.asInt());
        case ValueKind::Double:
            // A double is tagged even when it is whole: valueAt takes a bare number for an
            // integer, so 2.0 written as 2 would come back as another kind of value.
            return exportedDouble(value.asDouble());
        case ValueKind::Bool:
            return value.asBool() ? "true" : "false";
        case ValueKind::String:
            return jsonString(value.asString());
        case ValueKind::Bytes:
            return tagged("bytes", hexText(value.asBytes()));
        // The typed lists carry a tag because a bare array is read back as a general list; without
        // it even an empty integer list would change its kind.
        case ValueKind::IntList:
            return tagged("intList", array(value.asIntList(), integer));
        case ValueKind::DoubleList:
            return tagged("doubleList", array(value.asDoubleList(), exportedDouble));
        case ValueKind::BoolList:
            return tagged("boolList",
                          array(value.asBoolList(), [](bool b) { return b ? "true" : "false"; }));
        case ValueKind::StringList:
            return tagged("textList",
                          array(value.asStringList(), [](const auto& s) { return jsonString(s); }));
        case ValueKind::List:
            return array(value.asList(), exportedValue);
        // The keys of a map are values of their own kind, while a JSON object allows only texts as
        // member names; hence an array of [key, value] pairs, which also keeps the order of the
        // entries.
        case ValueKind::Map:
            return tagged("map", array(value.asMap(), [](const auto& entry) {
                              return "[" + exportedValue(entry.first) + ", " +
                                     exportedValue(entry.second) + "]";
                          }));
        // Only the name of the box and the keys are written; the records the keys point to are not
        // looked up here.
        case ValueKind::RecordList: {
            const auto& list = value.asRecordList();
            return tagged("recordList", "{\"box\": " + jsonString(list->boxName()) +
                                            ", \"keys\": " + array(list->storedKeys(), jsonKey) +
                                            "}");
        }
        case ValueKind::Object:
            return exportedObject(*value.asObject());
    }
    return "null";
}

// ---- Reading -----------------------------------------------------------------------------

// The first surrogate of `text` from `from` on that is not half of a pair: UTF-8 has no form
// for it.
std::optional<qsizetype> loneSurrogateIn(const QString& text, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a good pair, and the extra step passes its
        // second half, which would otherwise be reported as lone. A high one at the very end has
        // no partner and falls to the next test.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return i;
        }
    }
    return std::nullopt;
}

std::string escapedUnit(QChar unit) {
    // A backslash, the u, four digits and the closing NUL take seven bytes.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit.unicode()));
    return escaped;
}

// `text` escaped as in JSON, without its quotes, so that a message shows all of it: a NUL and a
// lone surrogate included.
std::string shown(const QString& text) {
    std::string out;
    const auto appendEscaped = [&out](const QString& run) {
        // jsonString does the escaping; the first and last characters cut off here are its quotes.
        const std::string quoted = jsonString(run.toStdString());
        out += quoted.substr(1, quoted.size() - 2);
    };
    qsizetype from = 0;
    // Each stretch before a lone surrogate is converted as a whole, and the surrogate itself is
    // escaped by hand, since a conversion to UTF-8 would lose it. The search resumes one unit
    // later; if that is the end of the text, the last stretch is empty.
    while (const auto lone = loneSurrogateIn(text, from)) {
        appendEscaped(text.sliced(from, *lone - from));
        out += escapedUnit(text[*lone]);
        from = *lone + 1;
    }
    appendEscaped(text.sliced(from));
    return out;
}

std::string boxPlace(const QString& name) { return "boxes." + shown(name); }

// Does not return, which lets functions such as taggedAt and valueAt end in a call to it without a
// return statement.
[[noreturn]] void fail(const std::string& where, const std::string& why) {
    throw DocumentError(where + ": " + why);
}

// `text` in UTF-8, as the store keeps text; refused when it holds a lone surrogate, which no
// UTF-8 can hold (a conversion would put "?" in its place, and two texts that differ only there
// would become one).
std::string utf8At(const QString& text, const std::string& where) {
    if (const auto lone = loneSurrogateIn(text)) {
        fail(where,
             "a lone surrogate (" + escapedUnit(text[*lone]) + ") is no text the store can keep");
    }
    return text.toStdString();
}

std::int64_t integerAt(const QJsonValue& json, const std::string& where) {
    if (!json.isDouble()) fail(where, "an integer is expected");
    // A number that is no whole 64-bit integer gives the default back, whichever it is.
    const qint64 integer = json.toInteger(0);
    // The two calls differ only in their default: 2.5 gives 0 and then 1 and is refused, while 7
    // gives 7 both times. A single call could not tell a real 0 from a failed conversion.
    if (json.toInteger(1) != integer) fail(where, "an integer is expected");
    return integer;
}

std::string textAt(const QJsonValue& json, const std::string& where) {
    if (!json.isString()) fail(where, "a text is expected");
    return utf8At(json.toString(), where);
}

QJsonArray arrayAt(const QJsonValue& json, const std::string& where) {
    if (!json.isArray()) fail(where, "an array is expected");
    return json.toArray();
}

// The JSON type decides the kind of key: the text "5" makes a text key and the number 5 an integer
// key. The range from 0 to kMaxIntKey concerns integer keys only.
zorv::Key keyAt(const QJsonValue& json, const std::string& where) {
    if (json.isString()) return zorv::Key(utf8At(json.toString(), where));
    const std::int64_t key = integerAt(json, where);
    if (key < 0 || key > zorv::format::kMaxIntKey) fail(where, "a key is out of range");
    return zorv::Key(key);
}

double doubleAt(const QJsonValue& json, const std::string& where) {
    const QJsonObject object = json.toObject();
    // toObject gives an empty object for any other JSON type, so reading it before this test does
    // no harm. Two members, both names present, means that nothing else can be there.
    if (!json.isObject() || object.size() != 2 || !object.contains("bits") ||
        !object.contains("double")) {
        fail(where, "a double is {\"double\": …, \"bits\": \"0x…\"}");
    }
    const std::string bits = textAt(object["bits"], where + ".bits");
    std::uint64_t pattern = 0;
    // from_chars takes no 0x in base 16, so parsing starts after it; the minimum keeps the start
    // inside a text shorter than two characters. The result is not used until the checks below
    // have passed.
    const auto parsed = std::from_chars(bits.data() + std::min<std::size_t>(2, bits.size()),
                                        bits.data() + bits.size(), pattern, 16);
    // The length refuses missing or extra digits, and the end pointer refuses a text that turns
    // into something else partway, such as a g among the digits.
    if (bits.size() != 18 || !bits.starts_with("0x") || parsed.ec != std::errc() ||
        parsed.ptr != bits.data() + bits.size()) {
        fail(where + ".bits", "sixteen hexadecimal digits after 0x are expected");
    }
    const double number = std::bit_cast<double>(pattern);
    // The readable number must say the same, so that an edit of it is not silently ignored.
    const QJsonValue readable = object["double"];
    // The bits are what is imported, and the number is only compared: 1.5 beside the bits of 1.0
    // is refused. Zero and minus zero compare equal, so there the bits alone decide. For a
    // non-finite number the text must be its exact name; a member that is no text reads as empty
    // and matches none.
    const bool agrees = std::isfinite(number)
                            ? readable.isDouble() && readable.toDouble() == number
                            : readable.toString().toStdString() == nonFiniteName(number);
    if (!agrees) fail(where + ".double", "the number does not match its bits");
    return number;
}

// Declared ahead because records, maps and general lists read their elements through it.
Value valueAt(const QJsonValue& json, const std::string& where);

// Hands each element to read together with its own place, such as where[2] for the third. The
// element type is named by the caller; a bad element throws, so no partial list is returned.
template <class T, class Read>
std::vector<T> listAt(const QJsonValue& json, const std::string& where, Read read) {
    std::vector<T> items;
    const QJsonArray array = arrayAt(json, where);
    for (qsizetype i = 0; i < array.size(); ++i) {
        items.push_back(read(array[i], where + "[" + std::to_string(i) + "]"));
    }
    return items;
}

// The one member of a tagged object.
std::pair<std::string, QJsonValue> tagOf(const QJsonObject& object, const std::string& where) {
    // The two with two members.
    if (object.size() == 2 && object.contains("record") && object.contains("fields")) {
        // The empty value is a filler: recordAt and doubleAt take the whole object, as one member
        // would not be enough for them.
        return {"record", QJsonValue()};
    }
    if (object.size() == 2 && object.contains("double") && object.contains("bits")) {
        return {"double", QJsonValue()};
    }
    // This also refuses an empty object, for which begin() below would have no member to give. A
    // lone "record" or "double" gets through and is refused by recordAt or doubleAt, which miss
    // the other member.
    if (object.size() != 1) fail(where, "a tagged value has one member");
    return {object.begin().key().toStdString(), object.begin().value()};
}

Value recordAt(const QJsonObject& object, const std::string& where) {
    const std::int64_t typeId = integerAt(object["record"], where + ".record");
    // Checked on the 64-bit integer, before the cast to int below. The upper bound is exclusive.
    if (typeId < zorv::format::kFirstUserTypeId || typeId >= zorv::format::kTypeIdCount) {
        fail(where + ".record", "a record's type id lies in 32 … 255");
    }
    std::vector<FieldRecord::Field> fields;
    const QJsonArray array = arrayAt(object["fields"], where + ".fields");
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::string at = where + ".fields[" + std::to_string(i) + "]";
        const QJsonArray pair = arrayAt(array[i], at);
        if (pair.size() != 2) fail(at, "a field is [index, value]");
        const std::int64_t index = integerAt(pair[0], at);
        // The check has to come before the cast to eight bits, which would turn 256 into 0 and so
        // name another field.
        if (index < 0 || index > 255) fail(at, "a field index lies in 0 … 255");
        fields.emplace_back(static_cast<std::uint8_t>(index), valueAt(pair[1], at));
    }
    return Value(std::make_shared<FieldRecord>(static_cast<int>(typeId), std::move(fields)));
}

// A record list as stored: its box's name and keys, never resolved.
class StoredRecordList final : public zorv::ZorvList {
  public:
    StoredRecordList(std::string box, std::vector<zorv::Key> keys)
        : box_(std::move(box)), keys_(std::move(keys)) {}
    const std::string& boxName() const override { return box_; }
    // Gives a copy, so the list keeps its keys and can be asked again.
    std::vector<zorv::Key> keysForWriting() override { return keys_; }

  private:
    std::string box_;
    std::vector<zorv::Key> keys_;
};

zorv::Bytes bytesAt(const QJsonValue& member, const std::string& at) {
    const std::string hex = textAt(member, at);
    zorv::Bytes bytes;
    // An even length is what keeps the two characters read in each round inside the text. An empty
    // text passes and gives no bytes.
    if (hex.size() % 2 != 0) fail(at, "two hexadecimal digits a byte are expected");
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        std::uint8_t byte = 0;
        const auto parsed = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        // Both tests are needed: "g4" is an error at once, while "4g" parses as 4 without one and
        // only leaves the end pointer a character short.
        if (parsed.ec != std::errc() || parsed.ptr != hex.data() + i + 2) {
            fail(at, "two hexadecimal digits a byte are expected");
        }
        bytes.push_back(byte);
    }
    return bytes;
}

// Picks the reader by the tag. Most readers get the member and a place ending in the tag; record
// and double get the whole object and the plain place, to which their readers add the member names
// themselves.
Value taggedAt(const QJsonObject& object, const std::string& where) {
    const auto [tag, member] = tagOf(object, where);
    const std::string at = where + "." + tag;
    if (tag == "record") return recordAt(object, where);
    if (tag == "double") return Value(doubleAt(QJsonValue(object), where));
    if (tag == "bytes") return Value(bytesAt(member, at));
    if (tag == "unreadable") {
        zorv::Bytes encoding = bytesAt(member, at);
        if (encoding.empty()) fail(at, "a value's bytes, its type id first, are expected");
        // The document does not carry the original reason, so a fixed one is given in its place.
        return Value(
            std::make_shared<zorv::UnreadableValue>(std::move(encoding), "kept unread on export"));
    }
    if (tag == "intList") return Value(zorv::IntList(listAt<std::int64_t>(member, at, integerAt)));
    if (tag == "doubleList") return Value(zorv::DoubleList(listAt<double>(member, at, doubleAt)));
    if (tag == "boolList") {
        return Value(
            zorv::BoolList(listAt<bool>(member, at, [](const QJsonValue& b, const std::string& w) {
                if (!b.isBool()) fail(w, "a boolean is expected");
                return b.toBool();
            })));
    }
    if (tag == "textList") return Value(zorv::StringList(listAt<std::string>(member, at, textAt)));
    if (tag == "map") {
        zorv::ValueMap map;
        const QJsonArray pairs = arrayAt(member, at);
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            const std::string entryAt = at + "[" + std::to_string(i) + "]";
            const QJsonArray pair = arrayAt(pairs[i], entryAt);
            if (pair.size() != 2) fail(entryAt, "a map entry is [key, value]");
            map.set(valueAt(pair[0], entryAt), valueAt(pair[1], entryAt));
        }
        return Value(std::move(map));
    }
    if (tag == "recordList") {
        const QJsonObject list = member.toObject();
        // Only the count is tested here. If another name stands in place of box or keys, the
        // lookup gives an undefined value, which textAt or arrayAt refuses.
        if (!member.isObject() || list.size() != 2) fail(at, "{\"box\": …, \"keys\": […]}");
        std::string box = textAt(list["box"], at + ".box");
        return Value(std::shared_ptr<zorv::ZorvList>(std::make_shared<StoredRecordList>(
            std::move(box), listAt<zorv::Key>(list["keys"], at + ".keys", keyAt))));
    }
    if (tag == "dateTime" || tag == "dateTimeWithoutTZ") {
        const QJsonObject time = member.toObject();
        const bool withZone = tag == "dateTime";
        // The count depends on the tag, so a "utc" beside the time of a dateTimeWithoutTZ is
        // refused instead of being dropped.
        if (!member.isObject() || time.size() != (withZone ? 2 : 1)) {
            fail(at, withZone ? "{\"microseconds\": …, \"utc\": …}" : "{\"microseconds\": …}");
        }
        const std::int64_t micros = integerAt(time["microseconds"], at + ".microseconds");
        if (!withZone) return Value(std::make_shared<zorv::DateTimeWithoutTZ>(micros));
        if (!time["utc"].isBool()) fail(at + ".utc", "a boolean is expected");
        return Value(std::make_shared<zorv::DateTime>(micros, time["utc"].toBool()));
    }
    if (tag == "bigInt") {
        // The digits are checked by BigInt itself; its FormatError knows nothing of the document,
        // so it is replaced by a DocumentError with the place.
        try {
            return Value(std::make_shared<zorv::BigInt>(textAt(member, at)));
        } catch (const zorv::FormatError&) {
            fail(at, "a big integer is an optional - and digits");
        }
    }
    fail(where, "unknown tag " + jsonString(tag));
}

Value valueAt(const QJsonValue& json, const std::string& where) {
    switch (json.type()) {
        case QJsonValue::Null:
            return Value();
        case QJsonValue::Bool:
            return Value(json.toBool());
        case QJsonValue::Double:
            // A bare number is always an integer, so 1.5 is refused here; a double has to come as
            // an object with its bits.
            return Value(integerAt(json, where));
        case QJsonValue::String:
            return Value(utf8At(json.toString(), where));
        case QJsonValue::Array:
            return Value(listAt<Value>(json, where, valueAt));
        case QJsonValue::Object:
            return taggedAt(json.toObject(), where);
        // A lookup of an absent member gives this type, which ends in the failure below.
        case QJsonValue::Undefined:
            break;
    }
    fail(where, "no value");
}

}  // namespace

// Built on the first call and kept until the process ends, so the reference stays valid.
// exportedObject depends on this registry giving records as FieldRecord.
const zorv::TypeRegistry& exportRegistry() {
    static const FieldRecordRegistry registry;
    return registry;
}

// Writes while it reads, one entry at a time. When it throws, out already holds the beginning of
// the document, so its content counts only after a normal return.
void writeExportDocument(const std::filesystem::path& dir, std::ostream& out) {
    out << "{\"zephronExport\": " << kDocumentVersion << ", \"boxes\": {";
    bool firstBox = true;
    // Every box that opening it would find, its compaction file standing in for a box file that
    // a compaction did not get to replace.
    for (const std::string& name : zorv::boxesIn(dir)) {
        out << (firstBox ? "\n" : ",\n") << jsonString(name) << ": [";
        firstBox = false;
        bool firstEntry = true;
        // Declared outside the try block because the check for damage follows it.
        zorv::BoxFileExtent extent;
        try {
            extent = zorv::BoxFileReader(zorv::currentBoxFile(dir, name), exportRegistry())
                         .scanEntries([&](zorv::BoxFileFrame&& entry) {
                             out << (firstEntry ? "\n" : ",\n")
                                 << "  {\"key\": " << jsonKey(entry.key)
                                 << ", \"value\": " << exportedValue(entry.value) << "}";
                             firstEntry = false;
                         });
        } catch (const zorv::ZorvError& failure) {
            throw std::runtime_error("the box \"" + name + "\": " + failure.message());
        } catch (const std::exception& failure) {
            throw std::runtime_error("the box \"" + name + "\": " + failure.what());
        }
        // The extent is known only once the scan is over, so the good entries of a damaged box
        // have been written by the time this throws.
        if (!extent.isIntact()) {
            // Opening the box would cut the damage off and keep it aside; a document of the
            // frames before it would hold less than the box file, and say nothing of it.
            throw std::runtime_error("the box \"" + name + "\" is damaged from byte " +
                                     std::to_string(extent.validEnd) + " on; zephron-data repair " +
                                     name +
                                     " keeps the damage in a side file, and the export then "
                                     "holds the rest");
        }
        out << (firstEntry ? "]" : "\n]");
    }
    // Without boxes the braces close on the same line, and the document ends in "boxes": {}}.
    out << (firstBox ? "}}\n" : "\n}}\n");
}

// Goes back to a QString because boxPlace escapes the name in that form. Entries count from 0, so
// the fourth of the box notes is boxes.notes[3].
std::string entryPlace(const std::string& box, std::size_t index) {
    return boxPlace(QString::fromStdString(box)) + "[" + std::to_string(index) + "]";
}

// Builds all the boxes in memory before returning, so a fault in the last entry means that the
// caller gets none of them.
std::vector<ExportedBox> readExportDocument(const QByteArray& text) {
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        fail("at byte " + std::to_string(parsed.offset), parsed.errorString().toStdString());
    }
    const QJsonObject root = document.object();
    // The version is compared as a JSON value, so the text "1" does not pass for the number 1.
    if (!document.isObject() || root.size() != 2 || root["zephronExport"] != kDocumentVersion ||
        !root["boxes"].isObject()) {
        fail("the document", "{\"zephronExport\": 1, \"boxes\": {…}} is expected");
    }
    std::vector<ExportedBox> boxes;
    const QJsonObject all = root["boxes"].toObject();
    for (auto box = all.begin(); box != all.end(); ++box) {
        const std::string place = boxPlace(box.key());
        // The name is converted before it is tested as a box name, so a lone surrogate is refused
        // while it can still be seen; the place already shows it escaped.
        ExportedBox exported{utf8At(box.key(), place), {}};
        if (!zorv::isStoredBoxName(exported.name)) {
            fail(place, "not a box name (box names are lower-case)");
        }
        const QJsonArray entries = arrayAt(box.value(), place);
        // Each key's entry, so that a key given twice is refused rather than imported as two
        // entries of which the box keeps one.
        std::unordered_map<zorv::Key, std::string, zorv::KeyHash> entryOfKey;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const std::string at = entryPlace(exported.name, static_cast<std::size_t>(i));
            const QJsonObject entry = entries[i].toObject();
            if (!entries[i].isObject() || entry.size() != 2 || !entry.contains("key") ||
                !entry.contains("value")) {
                fail(at, "an entry is {\"key\": …, \"value\": …}");
            }
            zorv::Key key = keyAt(entry["key"], at + ".key");
            // The map keeps the place where a key first appeared. With key 5 in entries 0 and 3 of
            // notes, the message reads boxes.notes[3].key: the key of boxes.notes[0] again. The
            // map takes a copy of the key, which is moved into the entry only afterwards.
            if (const auto [first, isNew] = entryOfKey.try_emplace(key, at); !isNew) {
                fail(at + ".key", "the key of " + first->second + " again");
            }
            exported.entries.emplace_back(std::move(key), valueAt(entry["value"], at + ".value"));
        }
        boxes.push_back(std::move(exported));
    }
    return boxes;
}

}  // namespace zephron::data
