#pragma once
// The box class of this store: a box over Values that remembers the value type it was opened
// with, for the type check when it is looked up again.

#include <memory>
#include <string>
#include <typeindex>

#include "box/box_base_impl.h"

namespace zorv {

class BoxImpl final : public BoxBaseImpl {
  public:
    static std::shared_ptr<BoxImpl> create(ZorvImpl& zorv, std::string name,
                                           CompactionStrategy compactionStrategy,
                                           std::shared_ptr<StorageBackend> backend,
                                           std::type_index valueType,
                                           ValueTypeCheck holds = nullptr);

    bool lazy() const override { return false; }
    std::type_index valueType() const { return valueType_; }
    // "Box<" + the value type's name + ">", as error messages show it.
    std::string boxTypeName() const;

  private:
    BoxImpl(ZorvImpl& zorv, std::string name, CompactionStrategy compactionStrategy,
            std::shared_ptr<StorageBackend> backend, std::type_index valueType);

    std::type_index valueType_;
};

}  // namespace zorv
