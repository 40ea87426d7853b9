/*
 * Writes record fields as an index byte, a type byte and a payload, and reads them back as pairs
 * of index and value. The write functions emit no count of the record's fields, so the caller must
 * write a matching one first; identityFieldCount gives the identity fields' share. On reading,
 * RecordFields::read gathers the fields before the accessors look them up by index. Strict
 * accessors throw through throwNotA, while lenient ones answer a missing or mistyped field with an
 * empty result. The take functions may move text out of the stored value, so take each field once.
 */
#include "records/record_fields.h"

#include <zorv/zorv_error.h>

#include <algorithm>
#include <limits>

namespace zephron {
namespace {

// Most spellings are Dart's type names, and they serve only the message of throwNotA. An object
// reports its own type name.
std::string typeNameOf(const zorv::Value& value) {
    using zorv::ValueKind;
    switch (value.kind()) {
        case ValueKind::Null:
            return "Null";
        case ValueKind::Int:
            return "int";
        case ValueKind::Double:
            return "double";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::String:
            return "String";
        case ValueKind::Bytes:
            return "Uint8List";
        case ValueKind::IntList:
            return "List<int>";
        case ValueKind::DoubleList:
            return "List<double>";
        case ValueKind::BoolList:
            return "List<bool>";
        case ValueKind::StringList:
            return "List<String>";
        case ValueKind::List:
            return "List<dynamic>";
        case ValueKind::Map:
            return "Map<dynamic, dynamic>";
        case ValueKind::RecordList:
            return "ZorvList";
        case ValueKind::Object:
            return value.asObject()->typeName();
    }
    return "Object";
}

// The field under `index` in `values`, or null when it never appeared.
template <class Values>
auto fieldIn(Values& values, int index) -> decltype(&values.front().second) {
    // read stores an index only once, so the first match is the only one. The pointer is valid
    // until `values` changes.
    for (auto& [fieldIndex, value] : values) {
        if (fieldIndex == index) return &value;
    }
    return nullptr;
}

}  // namespace

void writeTextField(zorv::BinaryWriter& writer, int index, std::string_view text) {
    writer.writeByte(index);
    writer.writeByte(zorv::format::typeIdByte(zorv::format::ValueTypeId::String));
    writer.writeString(text);
}

void writeOptionalTextField(zorv::BinaryWriter& writer, int index,
                            const std::optional<std::string>& text) {
    if (text) {
        writeTextField(writer, index, std::string_view(*text));
        return;
    }
    // An absent text still takes up a field, an index with a Null type and no payload, so the
    // record's field count is the same either way.
    writer.writeByte(index);
    writer.writeByte(zorv::format::typeIdByte(zorv::format::ValueTypeId::Null));
}

void writeBoolField(zorv::BinaryWriter& writer, int index, bool value) {
    writer.writeByte(index);
    writer.writeByte(zorv::format::typeIdByte(zorv::format::ValueTypeId::Bool));
    writer.writeBool(value);
}

void writeIntegerField(zorv::BinaryWriter& writer, int index, std::int64_t value) {
    writer.writeByte(index);
    writer.writeByte(zorv::format::typeIdByte(zorv::format::ValueTypeId::Int));
    writer.writeInt(value);
}

int identityFieldCount(const std::string& uid, ChangeTime modifiedAt) {
    // The conditions must mirror those of writeIdentityFields, or the record's count would not
    // match its fields. An identifier with a default time counts 1, both set count 2.
    return (uid.empty() ? 0 : 1) + (modifiedAt == ChangeTime{} ? 0 : 1);
}

void writeIdentityFields(zorv::BinaryWriter& writer, int index, const std::string& uid,
                         ChangeTime modifiedAt) {
    if (!uid.empty()) writeTextField(writer, index, uid);
    if (modifiedAt != ChangeTime{}) {
        // The time keeps its own index even when the identifier is left out: with `index` 5 it is
        // field 6 in both cases.
        writeIntegerField(writer, index + 1, modifiedAt.time_since_epoch().count());
    }
}

void writeListFieldStart(zorv::BinaryWriter& writer, int index, std::size_t count) {
    writer.writeByte(index);
    writer.writeByte(zorv::format::typeIdByte(zorv::format::ValueTypeId::List));
    // Only the head of the list is written; the caller must follow it with exactly `count` items.
    writer.writeUint32(static_cast<std::uint32_t>(count));
}

void throwNotA(const zorv::Value& value, const std::string& expected) {
    // A bool read by takeText gives "type 'bool' is not a subtype of type 'String' in type cast".
    throw zorv::TypeError("type '" + typeNameOf(value) + "' is not a subtype of type '" + expected +
                          "' in type cast");
}

RecordFields RecordFields::read(zorv::BinaryReader& reader) {
    RecordFields fields;
    const int count = reader.readByte();
    fields.values_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int index = reader.readByte();
        // The value is read whatever its index, since the next field starts where this one ends.
        // An index that no accessor asks for does no harm.
        zorv::Value value = reader.read();
        const auto same = std::find_if(fields.values_.begin(), fields.values_.end(),
                                       [index](const auto& field) { return field.first == index; });
        // For a repeated index the last value wins, in the place of the first.
        if (same != fields.values_.end()) {
            same->second = std::move(value);
        } else {
            fields.values_.emplace_back(index, std::move(value));
        }
    }
    return fields;
}

const zorv::Value& RecordFields::at(int index) const {
    // Static, so that the reference returned for a missing field outlives the call. A missing
    // field therefore looks the same as a stored Null.
    static const zorv::Value null;
    const zorv::Value* value = fieldIn(values_, index);
    return value ? *value : null;
}

std::string RecordFields::takeText(int index) {
    zorv::Value* value = fieldIn(values_, index);
    // The message goes through at() because `value` may be a null pointer here; a missing field is
    // then reported as "Null".
    if (!value || value->kind() != zorv::ValueKind::String) throwNotA(at(index), "String");
    return std::move(*value).asString();
}

std::optional<std::string> RecordFields::takeOptionalText(int index) {
    // Missing and Null both mean no text; a value of another type still throws in takeText.
    if (at(index).isNull()) return std::nullopt;
    return takeText(index);
}

std::int64_t RecordFields::integer(int index) const {
    const zorv::Value& value = at(index);
    if (value.kind() != zorv::ValueKind::Int) throwNotA(value, "int");
    return value.asInt();
}

bool RecordFields::boolean(int index) const {
    const zorv::Value& value = at(index);
    if (value.kind() != zorv::ValueKind::Bool) throwNotA(value, "bool");
    return value.asBool();
}

std::string RecordFields::takeIdentifier(int index) {
    zorv::Value* value = fieldIn(values_, index);
    // writeIdentityFields leaves out an empty identifier, so a missing field is normal and reads
    // back as empty.
    if (!value || value->kind() != zorv::ValueKind::String) return {};
    return std::move(*value).asString();
}

ChangeTime RecordFields::changeTime(int index) const {
    const zorv::Value& value = at(index);
    // The default time is the one writeIdentityFields leaves out, so an unset time survives
    // writing and reading.
    if (value.kind() != zorv::ValueKind::Int) return {};
    return ChangeTime(std::chrono::milliseconds(value.asInt()));
}

std::optional<std::string> RecordFields::takeLaterText(int index) {
    zorv::Value* value = fieldIn(values_, index);
    if (!value || value->kind() != zorv::ValueKind::String) return std::nullopt;
    return std::move(*value).asString();
}

std::optional<int> RecordFields::laterInteger(int index) const {
    const zorv::Value& value = at(index);
    if (value.kind() != zorv::ValueKind::Int) return std::nullopt;
    const std::int64_t integer = value.asInt();
    // Checked before the cast, which would change the number: with a 32-bit int, 2147483648 yields
    // nothing.
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(integer);
}

const zorv::ValueList& RecordFields::list(int index) const {
    const zorv::Value& value = at(index);
    if (value.kind() != zorv::ValueKind::List) throwNotA(value, "List<dynamic>");
    // The reference points into this object's values, so it must not outlive the RecordFields.
    return value.asList();
}

}  // namespace zephron
