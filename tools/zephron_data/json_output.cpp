/*
 * Turns stored values into JSON text by recursion. jsonValue picks the form by the value's kind;
 * lists and maps call it again for what they hold, while jsonObject finds the class of an object
 * by casts and writes its fields through jsonRecord. The helpers pass finished JSON fragments to
 * each other and join them as they are, so a text has to go through jsonString exactly once on its
 * way. No state is kept between calls.
 */
#include "json_output.h"

#include <zorv/builtin_types.h>
#include <zorv/zorv_list.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"

namespace zephron::data {
namespace {

using zorv::Value;
using zorv::ValueKind;

std::string jsonDouble(double number) {
    // NaN and the infinities come first, as to_chars would write them as bare words that JSON does
    // not accept.
    if (std::isnan(number)) return "\"NaN\"";
    if (std::isinf(number)) return number > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char text[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double: 0.1 stays "0.1", and 2.0 becomes "2", just like the integer. The longest such text
    // has 24 characters, so the buffer suffices and the result needs no check. to_chars adds no
    // terminating zero, hence the end pointer.
    const auto result = std::to_chars(text, text + sizeof text, number);
    return std::string(text, result.ptr);
}

std::string jsonOptionalText(const std::optional<std::string>& text) {
    // An absent text and an empty one stay apart: null against "".
    return text ? jsonString(*text) : "null";
}

// `items` mapped through `toJson`, comma-separated in brackets.
template <class Items, class ToJson>
std::string jsonArray(const Items& items, ToJson toJson) {
    // No items give "[]". The separator goes before each item but the first, so none trails at the
    // end.
    std::string out = "[";
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ", ";
        first = false;
        out += toJson(item);
    }
    return out + "]";
}

// {"type": type, then the given "name": json pairs}.
std::string jsonRecord(std::string_view type,
                       std::initializer_list<std::pair<const char*, std::string>> fields) {
    // The type always comes first, so a record without fields is still a valid object. The field
    // values are inserted unescaped and must be JSON already; only the names are quoted here.
    std::string out = "{\"type\": " + jsonString(type);
    for (const auto& [name, json] : fields) out += ", " + jsonString(name) + ": " + json;
    return out + "}";
}

// A record's identifier, null while it has none.
std::string jsonIdentifier(const std::string& uid) {
    // Unlike an optional text, an empty identifier counts as none.
    return uid.empty() ? "null" : jsonString(uid);
}

// A change time as UTC text to the millisecond, "2026-12-18T05:54:18.123Z"; null for none.
std::string jsonChangeTime(zephron::ChangeTime time) {
    using namespace std::chrono;
    if (time == zephron::ChangeTime{}) return "null";
    // floor goes to the earlier day, also before 1970, so the time of day is never negative: one
    // second before the epoch gives 1969-12-31 and 23:59:59, where a cast that truncates would
    // give 1970-01-01 and minus one second.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return jsonString(text);
}

std::string jsonTask(const TaskModel& task) {
    // Shared by tasks inside a tag and tasks stored on their own, so both look the same.
    return jsonRecord("TaskModel",
                      {{"title", jsonString(task.title)},
                       {"deadline", jsonOptionalText(task.deadline)},
                       {"description", jsonOptionalText(task.description)},
                       {"createdAt", jsonString(task.createdAt)},
                       {"isDone", task.isDone ? "true" : "false"},
                       {"uid", jsonIdentifier(task.uid)},
                       {"modifiedAt", jsonChangeTime(task.modifiedAt)},
                       {"repeat", jsonOptionalText(task.repeat)},
                       {"remindBefore", task.remindBefore ? std::to_string(*task.remindBefore)
                                                          : std::string("null")}});
}

std::string jsonObject(const zorv::Object& object) {
    // Tries the known classes one by one; an object that matches none falls through to the last
    // line and shows only its type name. A new record class needs its own branch here for its
    // fields to appear.
    if (const auto* tag = dynamic_cast<const TagModel*>(&object)) {
        return jsonRecord(
            "TagModel",
            {{"tasks", jsonArray(tag->tasks, [](const auto& task) { return jsonTask(*task); })},
             {"glowImage", jsonString(tag->glowImage)},
             {"borderImage", jsonString(tag->borderImage)},
             {"createdAt", jsonString(tag->createdAt)},
             {"tagName", jsonString(tag->tagName)},
             {"pendingCount", std::to_string(tag->pendingCount)},
             {"uid", jsonIdentifier(tag->uid)},
             {"modifiedAt", jsonChangeTime(tag->modifiedAt)}});
    }
    if (const auto* task = dynamic_cast<const TaskModel*>(&object)) return jsonTask(*task);
    if (const auto* quote = dynamic_cast<const QuotesModel*>(&object)) {
        return jsonRecord("QuotesModel", {{"quoteText", jsonString(quote->quoteText)},
                                          {"image", jsonString(quote->image)},
                                          {"editedAt", jsonString(quote->editedAt)},
                                          {"uid", jsonIdentifier(quote->uid)},
                                          {"modifiedAt", jsonChangeTime(quote->modifiedAt)}});
    }
    if (const auto* time = dynamic_cast<const zorv::DateTime*>(&object)) {
        // The name comes from the object, since this one class covers both date types of the
        // store.
        return jsonRecord(time->typeName(), {{"microsecondsSinceEpoch",
                                              std::to_string(time->microsecondsSinceEpoch())},
                                             {"isUtc", time->isUtc() ? "true" : "false"}});
    }
    if (const auto* big = dynamic_cast<const zorv::BigInt*>(&object)) {
        // Written as a text, because many JSON readers hold numbers as doubles and would lose
        // digits beyond 2^53.
        return jsonRecord("BigInt", {{"value", jsonString(big->toDecimal())}});
    }
    return jsonRecord(object.typeName(), {});
}

std::string jsonMap(const zorv::ValueMap& map) {
    bool textKeys = true;
    // A single key of another kind turns the whole map into pairs: {"a": 1, 2: 3} becomes [["a",
    // 1], [2, 3]]. An empty map passes the test and is written as {}.
    for (const auto& [key, value] : map) textKeys = textKeys && key.kind() == ValueKind::String;
    if (!textKeys) {
        return jsonArray(map, [](const auto& entry) {
            std::string pair = "[";
            pair += jsonValue(entry.first);
            pair += ", ";
            pair += jsonValue(entry.second);
            return pair + "]";
        });
    }
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ", ";
        first = false;
        out += jsonString(key.asString()) + ": " + jsonValue(value);
    }
    return out + "}";
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    // Texts come out of the store as valid UTF-8, which JSON takes as it is.
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string jsonKey(const zorv::Key& key) {
    // Integer keys stay unquoted, so the key 7 and the text key "7" can be told apart.
    return key.isInt() ? std::to_string(key.asInt()) : jsonString(key.asString());
}

std::string jsonValue(const Value& value) {
    const auto number = [](auto n) { return std::to_string(n); };
    // There is no default, so a compiler that checks switches over enums can point out a kind
    // without a case. The return after the switch serves values that match none.
    switch (value.kind()) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Int:
            return std::to_string(value.asInt());
        case ValueKind::Double:
            return jsonDouble(value.asDouble());
        case ValueKind::Bool:
            return value.asBool() ? "true" : "false";
        case ValueKind::String:
            return jsonString(value.asString());
        case ValueKind::Bytes:
            return jsonArray(value.asBytes(), [](auto b) { return std::to_string(int(b)); });
        case ValueKind::IntList:
            return jsonArray(value.asIntList(), number);
        case ValueKind::DoubleList:
            return jsonArray(value.asDoubleList(), jsonDouble);
        case ValueKind::BoolList:
            return jsonArray(value.asBoolList(), [](bool b) { return b ? "true" : "false"; });
        case ValueKind::StringList:
            return jsonArray(value.asStringList(), [](const auto& s) { return jsonString(s); });
        case ValueKind::List:
            // Nested lists and maps come back here, one level of recursion for each level of
            // nesting.
            return jsonArray(value.asList(), jsonValue);
        case ValueKind::Map:
            return jsonMap(value.asMap());
        case ValueKind::RecordList: {
            // Only the box name and the keys are written; the records behind the keys are not.
            const auto& list = value.asRecordList();
            return jsonRecord("ZorvList", {{"box", jsonString(list->boxName())},
                                           {"keys", jsonArray(list->storedKeys(), jsonKey)}});
        }
        case ValueKind::Object:
            return jsonObject(*value.asObject());
    }
    return "null";
}

}  // namespace zephron::data
