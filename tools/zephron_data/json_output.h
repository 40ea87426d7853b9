#pragma once
// Box contents as JSON text.
//
// - null, booleans, integers and texts as themselves; doubles as numbers, or as the texts "NaN",
//   "Infinity" and "-Infinity", which JSON has no numbers for;
// - byte lists and typed lists as arrays;
// - maps as objects when every key is a text, otherwise as arrays of [key, value] pairs, so that
//   no key is turned into a text it never was;
// - records as objects with "type" ("TagModel", "TaskModel", "QuotesModel") followed by their
//   fields in field-index order, a tag's tasks nested as records;
// - the store's own types as objects with "type": "DateTime" and "DateTimeWithoutTZ" with
//   "microsecondsSinceEpoch" and "isUtc", "BigInt" with its decimal "value"; a record list as
//   {"type": "ZorvList", "box": name, "keys": [...]}; any other object as its type name alone.

#include <zorv/key.h>
#include <zorv/value.h>

#include <string>
#include <string_view>

namespace zephron::data {

std::string jsonString(std::string_view text);
std::string jsonKey(const zorv::Key& key);
std::string jsonValue(const zorv::Value& value);

}  // namespace zephron::data
