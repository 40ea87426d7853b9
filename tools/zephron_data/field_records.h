#pragma once
// Records read and written field by field, whatever their type: a record of the program's scheme
// (a byte with the number of fields, then each field's index byte and value) kept as its type id
// and its fields in file order, so that an export holds every field, a field no record type knows
// included, and an import writes the same bytes back.

#include <zorv/type_registry.h>
#include <zorv/value.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace zephron::data {

class FieldRecord final : public zorv::Object {
  public:
    using Field = std::pair<std::uint8_t, zorv::Value>;  // index, value

    FieldRecord(int typeId, std::vector<Field> fields)
        : typeId_(typeId), fields_(std::move(fields)) {}

    // The type id byte as written: 32 … 255.
    int typeId() const { return typeId_; }
    const std::vector<Field>& fields() const { return fields_; }

    std::string typeName() const override { return "FieldRecord"; }

  private:
    int typeId_;
    std::vector<Field> fields_;
};

// Reads every type id from 32 to 255 as a FieldRecord, and writes FieldRecords under their own
// ids; the built-in types are the store's.
class FieldRecordRegistry final : public zorv::TypeRegistry {
  public:
    FieldRecordRegistry();

    const zorv::ResolvedAdapter* findAdapterForValue(const zorv::Value& value) const override;
    const zorv::ResolvedAdapter* findAdapterForTypeId(int typeId) const override;

  private:
    std::array<zorv::ResolvedAdapter, 256> byTypeId_;
};

}  // namespace zephron::data
