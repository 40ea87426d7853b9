#pragma once
// The readable name of a box's value type: "Value" for untyped boxes, the class name (without
// namespaces) for record types.

#include <string>
#include <typeindex>

namespace zorv {

std::string boxValueTypeName(std::type_index type);

// `name` without the namespaces in front of its last part: "zephron::TagModel" gives "TagModel".
std::string withoutNamespaces(std::string name);

}  // namespace zorv
