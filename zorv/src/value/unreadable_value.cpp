/*
 * Compares by the kept encoding alone, so two values with equal encodings are equal even if their
 * reasons differ.
 */
#include "zorv/unreadable_value.h"

namespace zorv {

bool UnreadableValue::equals(const Object& other) const {
    const auto* unreadable = dynamic_cast<const UnreadableValue*>(&other);
    return unreadable && unreadable->encoding_ == encoding_;
}

std::string UnreadableValue::toString() const {
    return "Unreadable value (" + std::to_string(encoding_.size()) + " bytes): " + reason_;
}

}  // namespace zorv
