#pragma once
// The table of type adapters by effective type id. User adapters (ids 0 … 223) are stored
// under id + 32; internal adapters under their own id. Finding the adapter for a value prefers
// an exact match of the value's run-time type anywhere in the table over an earlier subtype match.

#include <array>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "zorv/type_adapter.h"
#include "zorv/value.h"

namespace zorv {

// An adapter with its effective type id and the value type it was registered for.
struct ResolvedAdapter {
    int typeId = 0;
    std::type_index valueType = typeid(Object);
    std::function<bool(const Object&)> isInstance;  // subtype test for T
    std::function<Value(BinaryReader&)> read;
    std::function<void(BinaryWriter&, const Object&)> write;
    std::shared_ptr<void> adapter;  // the TypeAdapter<T>, kept alive

    bool matchesExactly(const Object& value) const {
        return std::type_index(typeid(value)) == valueType;
    }
};

class TypeRegistry {
  public:
    virtual ~TypeRegistry() = default;
    virtual const ResolvedAdapter* findAdapterForValue(const Value& value) const = 0;
    virtual const ResolvedAdapter* findAdapterForTypeId(int typeId) const = 0;
};

class TypeRegistryImpl : public TypeRegistry {
  public:
    TypeRegistryImpl();

    // Registers `adapter` for values of type T. Throws ZorvError "TypeId {id} not allowed." or
    // "There is already a TypeAdapter for typeId {id}." for user adapters; warns on the console
    // when T is the root Object type.
    template <class T>
    void registerAdapter(std::shared_ptr<TypeAdapter<T>> adapter, bool internal = false) {
        ResolvedAdapter resolved;
        resolved.valueType = typeid(T);
        resolved.isInstance = [](const Object& o) {
            // Every value is an Object (and a cast to it would be a null test of a reference).
            if constexpr (std::is_same_v<T, Object>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&o) != nullptr;
            }
        };
        TypeAdapter<T>* raw = adapter.get();
        resolved.read = [raw](BinaryReader& reader) { return Value(raw->read(reader)); };
        resolved.write = [raw](BinaryWriter& writer, const Object& o) {
            raw->write(writer, static_cast<const T&>(o));
        };
        resolved.adapter = std::move(adapter);
        registerResolved(std::move(resolved), raw->typeId(), internal, std::is_same_v<T, Object>);
    }

    const ResolvedAdapter* findAdapterForValue(const Value& value) const override;
    const ResolvedAdapter* findAdapterForTypeId(int typeId) const override;

  private:
    void registerResolved(ResolvedAdapter resolved, int adapterTypeId, bool internal,
                          bool dynamicType);

    std::vector<ResolvedAdapter> adapters_;  // registration order
    std::array<int, 256> indexById_;         // effective id → position in adapters_, or −1
};

}  // namespace zorv
