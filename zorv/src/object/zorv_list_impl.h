#pragma once
// A list of records that all live in one box. Read from a box file it holds only the box's name
// and the records' keys; at first access it looks the records up in that box, which must be open
// by then. Each record counts the lists that hold it, so that a list notices when one of its
// records is displaced from the box (overwritten by another object or deleted) and drops it at
// the next access.
//
// Reading operations work on the resolved records: records() gives them as a vector for the
// standard algorithms (find_if, filter, transform, …). Owner thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zorv/box_base.h"
#include "zorv/zorv_list.h"
#include "zorv/zorv_object.h"

namespace zorv {

class ZorvImpl;

class ZorvListImpl final : public ZorvList, public std::enable_shared_from_this<ZorvListImpl> {
  public:
    using Record = std::shared_ptr<ZorvObject>;

    // A list as read from a box file, resolved in the process's store.
    ZorvListImpl(std::string boxName, std::vector<Key> keys);
    // The same, resolved in `zorv`.
    ZorvListImpl(std::string boxName, std::vector<Key> keys, ZorvImpl& zorv);

    const std::string& boxName() const override { return boxName_; }
    // The keys of the resolved records, in order.
    std::vector<Key> keysForWriting() override;

    // The keys as read, in order.
    const std::vector<Key>& keys() const { return keys_; }
    std::vector<Key> storedKeys() override { return delegate_ ? keysForWriting() : keys_; }

    // The resolved records. Throws ZorvError "To use this list, you have to open the box
    // \"{name}\" first." while the box is not open, "Box has already been closed." after it was
    // closed.
    const std::vector<Record>& records() { return delegate(); }

    std::size_t length() { return records().size(); }
    bool isEmpty() { return records().empty(); }
    bool isNotEmpty() { return !isEmpty(); }
    // IndexError outside 0 … length−1.
    const Record& operator[](std::size_t index);
    const Record& first() { return (*this)[0]; }
    const Record& last() { return (*this)[length() - 1]; }
    bool contains(const Record& record);
    // The records from `start` up to, not including, `end` (the end when absent).
    std::vector<Record> sublist(std::size_t start, std::optional<std::size_t> end = std::nullopt);
    auto begin() { return records().begin(); }
    auto end() { return records().end(); }

    // Appends a record of the list's box (ZorvError "ZorvObjects needs to be in the box
    // \"{name}\"." otherwise, leaving the list as it was).
    void add(const Record& record);
    // Puts a record of the list's box at `index`, releasing the record it replaces.
    void set(std::size_t index, const Record& record);
    // Shrinks the list to `length`, releasing the records beyond. Growing is refused
    // (IndexError): a list of records has no empty places.
    void setLength(std::size_t length);

    // One of the resolved records was displaced from its box: rebuild at the next access.
    void markForRebuild();

  private:
    // The list's box, cached once found.
    // The resolved records, rebuilt first when one was displaced.
    std::vector<Record>& delegate();
    std::shared_ptr<BoxBase> box();
    void checkRecord(const Record& record);
    std::vector<Record> resolve();

    std::string boxName_;
    std::vector<Key> keys_;
    ZorvImpl* zorv_;  // null: the process's store
    std::optional<std::vector<Record>> delegate_;
    std::shared_ptr<BoxBase> cachedBox_;
    bool invalidated_ = false;
};

}  // namespace zorv
