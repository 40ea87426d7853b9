#pragma once
// A caller's adapters, with the built-in ones (date-times, big integers) for what the caller has
// none for: the built-in types are part of the file format, which a program reading or writing
// box files outside a store should not have to be told.

#include "zorv/type_registry.h"

namespace zorv {

class WithBuiltinAdapters final : public TypeRegistry {
  public:
    // `adapters` must outlive this.
    explicit WithBuiltinAdapters(const TypeRegistry& adapters) : adapters_(adapters) {}

    const ResolvedAdapter* findAdapterForValue(const Value& value) const override;
    const ResolvedAdapter* findAdapterForTypeId(int typeId) const override;

  private:
    const TypeRegistry& adapters_;
};

}  // namespace zorv
