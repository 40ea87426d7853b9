#pragma once
// Readable names of C++ types for error messages.

#include <string>

namespace zorv {

// The demangled form of a `typeid(...).name()` (GCC/Clang), or the compiler's own form without
// its "class "/"struct " prefix (MSVC).
std::string readableTypeName(const char* mangled);

}  // namespace zorv
