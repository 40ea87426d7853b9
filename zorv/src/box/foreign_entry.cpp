/*
 * Names the kind of a value in words, as initialize() does when it reports foreign entries. Kinds
 * have fixed texts, except objects, which give their own type name.
 */
#include "zorv/foreign_entry.h"

#include "box/box_value_type.h"

namespace zorv {

std::string valueTypeName(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Null:
            return "Null";
        case ValueKind::Int:
            return "Integer";
        case ValueKind::Double:
            return "Double";
        case ValueKind::Bool:
            return "Boolean";
        case ValueKind::String:
            return "Text";
        case ValueKind::Bytes:
            return "Byte list";
        case ValueKind::IntList:
            return "Integer list";
        case ValueKind::DoubleList:
            return "Double list";
        case ValueKind::BoolList:
            return "Boolean list";
        case ValueKind::StringList:
            return "Text list";
        case ValueKind::List:
            return "List";
        case ValueKind::Map:
            return "Map";
        case ValueKind::RecordList:
            return "Record list";
        case ValueKind::Object:
            // Two record types thus stay distinguishable, though not two of the same name in
            // different namespaces.
            return withoutNamespaces(value.asObject()->typeName());
    }
    // Reached only by a kind that matches no case above.
    return "Value";
}

}  // namespace zorv
