#pragma once
// A value of every kind an untyped box can hold, for tests of what the program makes of a value
// it does not expect.

#include <zorv/value.h>

#include <memory>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace zephron::storetest {

struct KindOfValue {
    const char* kind;
    zorv::Value value;
};

inline std::vector<KindOfValue> valuesOfEveryKind() {
    zorv::ValueMap map;
    map.set("name", "Ann");
    return {
        {"int", zorv::Value(7)},
        {"negative int", zorv::Value(-1)},
        {"double", zorv::Value(2.5)},
        {"bool", zorv::Value(true)},
        {"text", zorv::Value("3")},
        {"bytes", zorv::Value(zorv::Bytes{0, 255})},
        {"int list", zorv::Value(zorv::IntList{1, 2})},
        {"text list", zorv::Value(zorv::StringList{"Ann"})},
        {"list", zorv::Value(zorv::ValueList{zorv::Value("Ann")})},
        {"map", zorv::Value(std::move(map))},
        {"tag", zorv::Value(makeTag("Home"))},
    };
}

}  // namespace zephron::storetest
