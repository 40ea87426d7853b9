/*
 * Keeps adapters in a list in order of registration, with a table beside it that maps a type id to
 * a position in that list, -1 marking a free id. Registration shifts a caller's id past the
 * internal ones and updates both. Lookup by id goes through the table; lookup by value scans the
 * list. Both hand out a pointer to the stored entry, not a copy.
 */
#include <string>

#include "zorv/console.h"
#include "zorv/format.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zorv {

namespace {

using format::kMaxUserTypeId;
using format::kTypeIdCount;
constexpr int kUserTypeIdOffset = format::kFirstUserTypeId;

constexpr const char* kDynamicTypeWarning =
    "Registering type adapters for dynamic type is must be avoided, otherwise all the write "
    "requests to Zorv will be handled by given adapter. Please explicitly provide adapter type on "
    "registerAdapter method to avoid this kind of issues. For example if you want to register "
    "MyTypeAdapter for MyType class you can call like this: "
    "registerAdapter<MyType>(MyTypeAdapter())";

[[noreturn]] void throwNotAllowed(int typeId) {
    throw ZorvError("TypeId " + std::to_string(typeId) + " not allowed.");
}

}  // namespace

TypeRegistryImpl::TypeRegistryImpl() { indexById_.fill(-1); }

void TypeRegistryImpl::registerResolved(ResolvedAdapter resolved, int adapterTypeId, bool internal,
                                        bool dynamicType) {
    if (dynamicType) printLine(kDynamicTypeWarning);

    int typeId = adapterTypeId;
    if (!internal) {
        // The range is checked before the id is used as a table index.
        if (typeId < 0 || typeId > kMaxUserTypeId) throwNotAllowed(typeId);
        // A duplicate is refused before anything is stored, so the failed call leaves the registry
        // as it was.
        if (indexById_[static_cast<std::size_t>(typeId + kUserTypeIdOffset)] >= 0) {
            throw ZorvError("There is already a TypeAdapter for typeId " + std::to_string(typeId) +
                            ".");
        }
        typeId += kUserTypeIdOffset;
    } else if (typeId < 0 || typeId >= kTypeIdCount) {
        // An internal id must still fit the type id byte.
        throwNotAllowed(typeId);
    }

    // The stored id is the shifted one, the form findAdapterForTypeId expects: a caller's id 0 is
    // kept as kUserTypeIdOffset.
    resolved.typeId = typeId;
    int& index = indexById_[static_cast<std::size_t>(typeId)];
    // A taken slot can only be met here by an internal registration, which replaces the entry in
    // place and so keeps its turn in the value scans.
    if (index >= 0) {
        adapters_[static_cast<std::size_t>(index)] = std::move(resolved);
    } else {
        // Read before the push, the size is the new entry's position: with three adapters present,
        // the fourth gets index 3.
        index = static_cast<int>(adapters_.size());
        adapters_.push_back(std::move(resolved));
    }
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const Value& value) const {
    if (value.kind() != ValueKind::Object) return nullptr;
    const Object& object = *value.asObject();
    // Exact matches first: comparing run-time types is cheap, while every subtype test is a
    // cast through the class hierarchy, and a record is nearly always of a registered type.
    for (const ResolvedAdapter& candidate : adapters_) {
        if (candidate.matchesExactly(object)) return &candidate;
    }
    // Where several adapters accept a subtype, the one registered first wins.
    for (const ResolvedAdapter& candidate : adapters_) {
        if (candidate.isInstance(object)) return &candidate;
    }
    return nullptr;
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(int typeId) const {
    if (typeId < 0 || typeId >= kTypeIdCount) return nullptr;
    const int index = indexById_[static_cast<std::size_t>(typeId)];
    return index < 0 ? nullptr : &adapters_[static_cast<std::size_t>(index)];
}

}  // namespace zorv
