#pragma once
// A change of one key of a box: the key and its new value (null for a deletion).

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

struct BoxEvent {
    Key key;
    Value value;

    friend bool operator==(const BoxEvent&, const BoxEvent&) = default;
};

}  // namespace zorv
