#pragma once
// An entry of a typed box whose value is not of the box's type, as opening the box found it: a
// box file written by something else may hold a text, a null or another record under a key of a
// box of records. The box leaves such an entry out of its typed views and keeps it in its file as
// it is; the store reports it once (ZorvImpl::takeForeignEntries()).

#include <string>

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

struct ForeignEntry {
    std::string box;        // the box's lower-cased name
    Key key;                // the entry's key
    std::string foundType;  // what its value is, in valueTypeName()'s words

    friend bool operator==(const ForeignEntry&, const ForeignEntry&) = default;
};

// The type of `value` as the box file format names it: "Null", "Integer", "Double", "Boolean",
// "Text", "Byte list", "Integer list", "Double list", "Boolean list", "Text list", "List", "Map",
// "Record list", or for an adapted value its type name without namespaces ("TaskModel").
std::string valueTypeName(const Value& value);

}  // namespace zorv
