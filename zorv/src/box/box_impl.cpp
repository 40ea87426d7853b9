/*
 * Makes a box in two steps, constructor and then keystore, because the keystore needs a weak
 * pointer that exists only once a shared_ptr owns the box. The private constructor leaves create()
 * as the way in.
 */
#include "box/box_impl.h"

#include "box/box_value_type.h"

namespace zorv {

BoxImpl::BoxImpl(ZorvImpl& zorv, std::string name, CompactionStrategy compactionStrategy,
                 std::shared_ptr<StorageBackend> backend, std::type_index valueType)
    : BoxBaseImpl(zorv, std::move(name), std::move(compactionStrategy), std::move(backend)),
      valueType_(valueType) {}

std::shared_ptr<BoxImpl> BoxImpl::create(ZorvImpl& zorv, std::string name,
                                         CompactionStrategy compactionStrategy,
                                         std::shared_ptr<StorageBackend> backend,
                                         std::type_index valueType, ValueTypeCheck holds) {
    // std::make_shared could not reach the private constructor, hence the plain new.
    std::shared_ptr<BoxImpl> box(new BoxImpl(zorv, std::move(name), std::move(compactionStrategy),
                                             std::move(backend), valueType));
    box->createKeystore(holds);
    return box;
}

std::string BoxImpl::boxTypeName() const { return "Box<" + boxValueTypeName(valueType_) + ">"; }

}  // namespace zorv
