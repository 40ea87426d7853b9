/*
 * Keeps a table, indexed by type id, of adapters that turn a user record into a FieldRecord and
 * back without knowing what its fields mean. The constructor fills the table; the two lookups only
 * pick from it, by the id given or by the id the record itself carries.
 */
#include "field_records.h"

#include <zorv/binary_reader.h>
#include <zorv/binary_writer.h>
#include <zorv/format.h>
#include <zorv/zorv_error.h>

namespace zephron::data {

FieldRecordRegistry::FieldRecordRegistry() {
    for (int id = zorv::format::kFirstUserTypeId; id < zorv::format::kTypeIdCount; ++id) {
        zorv::ResolvedAdapter& adapter = byTypeId_[static_cast<std::size_t>(id)];
        adapter.typeId = id;
        adapter.valueType = typeid(FieldRecord);
        adapter.isInstance = [](const zorv::Object& object) {
            return dynamic_cast<const FieldRecord*>(&object) != nullptr;
        };
        // The id is captured by value, as the loop variable is gone by the time the adapter runs.
        adapter.read = [id](zorv::BinaryReader& reader) {
            const int count = reader.readByte();
            std::vector<FieldRecord::Field> fields;
            fields.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                // Read in its own statement: the index byte comes before the value, and the order
                // in which function arguments are evaluated is unspecified.
                const std::uint8_t index = reader.readByte();
                fields.emplace_back(index, reader.read());
            }
            return zorv::Value(std::make_shared<FieldRecord>(id, std::move(fields)));
        };
        adapter.write = [](zorv::BinaryWriter& writer, const zorv::Object& object) {
            const auto& record = static_cast<const FieldRecord&>(object);
            // The count is a single byte, so it is checked before this adapter writes anything.
            if (record.fields().size() > 255) {
                throw zorv::TypeError("A record holds at most 255 fields.");
            }
            writer.writeByte(static_cast<int>(record.fields().size()));
            for (const auto& [index, value] : record.fields()) {
                writer.writeByte(index);
                writer.write(value);
            }
        };
    }
}

const zorv::ResolvedAdapter* FieldRecordRegistry::findAdapterForValue(
    const zorv::Value& value) const {
    const auto record = value.as<FieldRecord>();
    return record ? &byTypeId_[static_cast<std::size_t>(record->typeId())] : nullptr;
}

const zorv::ResolvedAdapter* FieldRecordRegistry::findAdapterForTypeId(int typeId) const {
    // The slots below the user range hold no functions, so those ids get null.
    if (typeId < zorv::format::kFirstUserTypeId || typeId >= zorv::format::kTypeIdCount) {
        return nullptr;
    }
    return &byTypeId_[static_cast<std::size_t>(typeId)];
}

}  // namespace zephron::data
