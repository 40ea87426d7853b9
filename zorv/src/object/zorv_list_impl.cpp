#include "object/zorv_list_impl.h"

#include <utility>

namespace zorv {

ZorvListImpl::ZorvListImpl(std::string boxName, std::vector<Key> keys)
    : boxName_(std::move(boxName)), keys_(std::move(keys)) {}

std::vector<Key> ZorvListImpl::keysForWriting() { return keys_; }

}  // namespace zorv
