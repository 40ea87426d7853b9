#pragma once
// The record list as read from a box file: the box name and the keys, not yet resolved to
// records.

#include <string>
#include <vector>

#include "zorv/zorv_list.h"

namespace zorv {

class ZorvListImpl : public ZorvList {
public:
    ZorvListImpl(std::string boxName, std::vector<Key> keys);

    const std::string& boxName() const override { return boxName_; }
    std::vector<Key> keysForWriting() override;

    // The keys as read, in order.
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::string boxName_;
    std::vector<Key> keys_;
};

}  // namespace zorv
