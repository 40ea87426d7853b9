#pragma once
// The key order of every box: integers first, ascending; then strings by UTF-16 code units.

#include "zorv/key.h"

namespace zorv {

// Negative, zero or positive as k1 sorts before, with or after k2.
int defaultKeyComparator(const Key& k1, const Key& k2);

// Orders UTF-8 texts as their UTF-16 forms would order by code units (a proper prefix first).
int compareUtf16CodeUnits(std::string_view a, std::string_view b);

struct KeyComparator {
    int operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b); }
};

}  // namespace zorv
