#include "features/boxes/box_in_use.h"

namespace zephron {

bool isLockConflict(const std::error_code& code) {
    return code == std::errc::resource_unavailable_try_again ||
           code == std::errc::operation_would_block || code == std::errc::no_lock_available;
}

bool isBoxInUse(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& failure) {
        return isLockConflict(failure.code());
    } catch (...) {
        return false;
    }
}

}  // namespace zephron
