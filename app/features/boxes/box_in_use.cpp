/*
 * Rethrows the held exception and catches it again to read its kind; `error` must hold one.
 */
#include "features/boxes/box_in_use.h"

#include <zorv/zorv_error.h>

namespace zephron {

bool isBoxInUse(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const zorv::ZorvError& failure) {
        return failure.kind() == zorv::ZorvErrorKind::BoxInUse;
    } catch (...) {
        return false;
    }
}

}  // namespace zephron
