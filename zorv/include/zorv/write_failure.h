#pragma once
// A write of a box that failed (a full disk, a closed box, a value that cannot be encoded, no key
// left for add()). None of it reached the box file, and the box's memory is as before the call:
// whatever the call had changed there was undone, and listeners were told of the undoing before
// they hear of the failure. The write's own future fails with the same error; the store also
// tells every failure on one stream (ZorvImpl::writeFailures()), so that a program can tell its
// user without awaiting every write.

#include <exception>
#include <string>
#include <vector>

#include "zorv/key.h"

namespace zorv {

struct WriteFailure {
    std::string box;           // the box's lower-cased name
    std::vector<Key> keys;     // the keys the write would have changed, in the order given (none
                               // for an add() refused before it took a key)
    std::string reason;        // why, as the system words it: "No space left on device"
    std::exception_ptr error;  // the error the write's future failed with
};

// The reason `error` gives: a system error's own wording without the operation and file in front
// of it, a ZorvError's message, or any other exception's text.
std::string failureReason(const std::exception_ptr& error);

}  // namespace zorv
