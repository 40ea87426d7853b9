/*
 * Keeps a list of records of one box, stored as keys and turned into records on first use. From
 * then on the resolved records are the list, and changes go to them and not to the keys. Each
 * record is linked to the list as it enters and unlinked when replaced or cut off.
 * markForRebuild() only sets a flag; the next delegate() call drops the records that are no longer
 * linked.
 */
#include "object/zorv_list_impl.h"

#include <algorithm>
#include <utility>

#include "object/zorv_object_internal.h"
#include "zorv/zorv.h"
#include "zorv/zorv_error.h"

namespace zorv {

ZorvListImpl::ZorvListImpl(std::string boxName, std::vector<Key> keys)
    : boxName_(std::move(boxName)), keys_(std::move(keys)), zorv_(nullptr) {}

ZorvListImpl::ZorvListImpl(std::string boxName, std::vector<Key> keys, ZorvImpl& zorv)
    : boxName_(std::move(boxName)), keys_(std::move(keys)), zorv_(&zorv) {}

// Only a successful look-up is cached, so a call that failed can succeed once the box is open.
// Without a store of its own, the list uses the global one.
std::shared_ptr<BoxBase> ZorvListImpl::box() {
    if (!cachedBox_) {
        const ZorvImpl& store = zorv_ ? *zorv_ : Zorv();
        cachedBox_ = store.getBoxWithoutCheckInternal(boxName_);
        if (!cachedBox_) {
            throw ZorvError("To use this list, you have to open the box \"" + boxName_ +
                            "\" first.");
        }
    }
    return cachedBox_;
}

// The flag is set only when records are already resolved, so the dereference below is valid. The
// list must be owned by a shared_ptr, which shared_from_this() needs.
std::vector<ZorvListImpl::Record>& ZorvListImpl::delegate() {
    if (invalidated_) {
        // Keep the records that still count this list: the displaced ones have forgotten it.
        std::erase_if(*delegate_, [this](const Record& record) {
            return !ZorvObjectInternal::isLinkedTo(*record, shared_from_this());
        });
        invalidated_ = false;
    }
    if (!delegate_) delegate_ = resolve();
    return *delegate_;
}

std::vector<ZorvListImpl::Record> ZorvListImpl::resolve() {
    std::vector<Record> resolved;
    resolved.reserve(keys_.size());
    for (const Key& key : keys_) {
        const std::shared_ptr<BoxBase> holder = box();
        // Reading checks that the box is still open.
        auto record = holder->getValue(key).as<ZorvObject>();
        // A key without a record is skipped, so positions can shift: for keys 1, 2 and 3 with no
        // record under 2, index 1 gives the record of key 3.
        if (!record) continue;
        ZorvObjectInternal::linkZorvList(*record, shared_from_this());
        resolved.push_back(std::move(record));
    }
    return resolved;
}

// Takes the keys from the records, since keys_ does not follow add(), set() or setLength().
std::vector<Key> ZorvListImpl::keysForWriting() {
    std::vector<Key> keys;
    for (const Record& record : records()) keys.push_back(*record->key());
    return keys;
}

const ZorvListImpl::Record& ZorvListImpl::operator[](std::size_t index) {
    const auto& all = records();
    if (index >= all.size()) throw IndexError("Index out of range: " + std::to_string(index));
    return all[index];
}

bool ZorvListImpl::contains(const Record& record) {
    return std::ranges::find(records(), record) != records().end();
}

std::vector<ZorvListImpl::Record> ZorvListImpl::sublist(std::size_t start,
                                                        std::optional<std::size_t> end) {
    const auto& all = records();
    const std::size_t stop = end.value_or(all.size());
    // The range is half open: with 5 records, 1 to 3 gives two records and 5 to 5 an empty list.
    if (start > stop || stop > all.size()) {
        throw IndexError("Range out of bounds: " + std::to_string(start) + " … " +
                         std::to_string(stop));
    }
    return {all.begin() + static_cast<std::ptrdiff_t>(start),
            all.begin() + static_cast<std::ptrdiff_t>(stop)};
}

void ZorvListImpl::checkRecord(const Record& record) {
    // Null is tested first because the next test reads through the pointer.
    if (!record || record->box() != box()) {
        throw ZorvError("ZorvObjects needs to be in the box \"" + boxName_ + "\".");
    }
}

void ZorvListImpl::add(const Record& record) {
    checkRecord(record);
    // Must come before the link: a pending rebuild keeps whatever is linked, so linking first
    // could preserve a stale entry of this same record.
    auto& all = delegate();
    ZorvObjectInternal::linkZorvList(*record, shared_from_this());
    all.push_back(record);
}

void ZorvListImpl::set(std::size_t index, const Record& record) {
    // A copy, because the slot is overwritten before the old record is unlinked. Index and record
    // are both checked before anything changes.
    const Record replaced = (*this)[index];
    checkRecord(record);
    ZorvObjectInternal::linkZorvList(*record, shared_from_this());
    delegate()[index] = record;
    ZorvObjectInternal::unlinkZorvList(*replaced, shared_from_this());
}

void ZorvListImpl::setLength(std::size_t length) {
    auto& all = delegate();
    if (length > all.size()) {
        throw IndexError("A list of records cannot grow to " + std::to_string(length) + ".");
    }
    // Unlinks the tail while its pointers still exist; shrinking from 5 to 3 unlinks indexes 3 and
    // 4.
    for (std::size_t i = length; i < all.size(); ++i) {
        ZorvObjectInternal::unlinkZorvList(*all[i], shared_from_this());
    }
    all.resize(length);
}

void ZorvListImpl::markForRebuild() {
    // Before the first resolve there is nothing to filter, as resolve() will read the box as it
    // then stands.
    if (delegate_) invalidated_ = true;
}

}  // namespace zorv
