#pragma once
// A value this program cannot decode, kept as its box file holds it: a record of a type no
// adapter is registered for (written by a newer version), or one whose adapter refused its
// fields. Opening a box keeps such an entry instead of refusing the whole file; a typed box
// leaves it out of its views like any other foreign entry. Writing it puts back the very bytes
// it was read from, and compaction copies its frame unchanged, so nothing is lost.

#include <string>

#include "zorv/value.h"

namespace zorv {

class UnreadableValue final : public Object {
  public:
    UnreadableValue(Bytes encoding, std::string reason)
        : encoding_(std::move(encoding)), reason_(std::move(reason)) {}

    // The value's bytes as stored, its type id first.
    const Bytes& encoding() const { return encoding_; }
    // Why decoding failed, in the decoder's words.
    const std::string& reason() const { return reason_; }

    // Equal when the stored bytes are.
    bool equals(const Object& other) const override;
    std::string typeName() const override { return "UnreadableValue"; }
    // "Unreadable value (N bytes): reason".
    std::string toString() const override;

  private:
    Bytes encoding_;
    std::string reason_;
};

}  // namespace zorv
