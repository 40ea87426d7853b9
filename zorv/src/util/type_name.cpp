/*
 * Demangles where the ABI header exists; without it, or when demangling fails, strips a leading
 * "class " or "struct ".
 */
#include "util/type_name.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace zorv {

std::string readableTypeName(const char* mangled) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler allocates its result with malloc, hence the free as deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    std::string text = mangled;
    for (const std::string prefix : {"class ", "struct "}) {
        if (text.starts_with(prefix)) return text.substr(prefix.size());
    }
    return text;
}

}  // namespace zorv
