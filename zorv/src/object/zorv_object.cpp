/*
 * Saves and deletes a record through its box, and counts for each list how often it holds the
 * record. The record refers to its box weakly, so save and delete first lock that reference and
 * throw when the box is gone. Linking and unlinking move the counts, and dispose tells the lists
 * still linked before it clears box and key.
 */
#include "zorv/zorv_object.h"

#include "object/zorv_list_impl.h"
#include "object/zorv_object_internal.h"
#include "zorv/zorv_error.h"

namespace zorv {

void ZorvObject::requireInitialized() const {
    if (!isInBox()) throw ZorvError("This object is currently not in a box.");
}

std::shared_ptr<BoxBase> ZorvObject::requireBox() const {
    requireInitialized();
    auto box = box_.lock();
    // Only a closed box is ever released while its records live on.
    if (!box) throw ZorvError("Box has already been closed.");
    return box;
}

// requireBox() is evaluated before the arguments, so key_ is not read when it throws.
Future<void> ZorvObject::save() { return requireBox()->putValue(*key_, Value(shared_from_this())); }

Future<void> ZorvObject::deleteFromBox() { return requireBox()->deleteKey(*key_); }

void ZorvObjectInternal::dispose(ZorvObject& record) {
    if (record.listLinks_) {
        for (const auto& [link, count] : *record.listLinks_) {
            // A list that no longer exists locks to null and is skipped.
            if (auto list = std::dynamic_pointer_cast<ZorvListImpl>(link.lock())) {
                list->markForRebuild();
            }
        }
        record.listLinks_.reset();
    }
    record.box_.reset();
    record.key_.reset();
}

void ZorvObjectInternal::linkZorvList(ZorvObject& record, const std::shared_ptr<ZorvList>& list) {
    record.requireInitialized();
    if (!record.listLinks_) record.listLinks_ = std::make_unique<ZorvObject::ListLinks>();
    // A new entry starts at 0. A list holding the record twice has count 2 and stays linked until
    // the second unlink.
    ++(*record.listLinks_)[list];
}

void ZorvObjectInternal::unlinkZorvList(ZorvObject& record, const std::shared_ptr<ZorvList>& list) {
    if (!record.listLinks_) return;
    auto it = record.listLinks_->find(list);
    if (it == record.listLinks_->end()) return;
    if (--it->second <= 0) record.listLinks_->erase(it);
}

bool ZorvObjectInternal::isLinkedTo(const ZorvObject& record,
                                    const std::shared_ptr<ZorvList>& list) {
    return record.listLinks_ && record.listLinks_->contains(list);
}

}  // namespace zorv
