/*
 * Asks the caller's registry first and turns to one shared registry of built-in adapters when it
 * finds nothing, so a caller's match wins over a built-in one.
 */
#include "registry/with_builtin_adapters.h"

#include "adapters/builtin_adapters.h"

namespace zorv {

namespace {

const TypeRegistryImpl& builtins() {
    // Filled on first use; the language lets one thread do it while others wait.
    static const TypeRegistryImpl registry = [] {
        TypeRegistryImpl made;
        registerBuiltinAdapters(made);
        return made;
    }();
    return registry;
}

}  // namespace

const ResolvedAdapter* WithBuiltinAdapters::findAdapterForValue(const Value& value) const {
    if (const ResolvedAdapter* own = adapters_.findAdapterForValue(value)) return own;
    return builtins().findAdapterForValue(value);
}

const ResolvedAdapter* WithBuiltinAdapters::findAdapterForTypeId(int typeId) const {
    if (const ResolvedAdapter* own = adapters_.findAdapterForTypeId(typeId)) return own;
    return builtins().findAdapterForTypeId(typeId);
}

}  // namespace zorv
