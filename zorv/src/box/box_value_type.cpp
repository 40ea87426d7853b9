#include "box/box_value_type.h"

#include <cstdlib>
#include <memory>

#include "zorv/value.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace zorv {

namespace {

std::string readableTypeName(const char* name) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    std::string text = name;
    for (const std::string prefix : {"class ", "struct "}) {
        if (text.starts_with(prefix)) return text.substr(prefix.size());
    }
    return text;
}

}  // namespace

std::string boxValueTypeName(std::type_index type) {
    if (type == typeid(Value)) return "Value";
    std::string name = readableTypeName(type.name());
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

}  // namespace zorv
