/*
 * Shortens a type's readable name to the part after its last "::"; a name without "::" comes back
 * unchanged.
 */
#include "box/box_value_type.h"

#include "util/type_name.h"
#include "zorv/value.h"

namespace zorv {

std::string boxValueTypeName(std::type_index type) {
    if (type == typeid(Value)) return "Value";
    return withoutNamespaces(readableTypeName(type.name()));
}

std::string withoutNamespaces(std::string name) {
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

}  // namespace zorv
