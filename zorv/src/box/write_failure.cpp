/*
 * Turns a stored exception into a short text by rethrowing it and letting the first matching
 * handler pick the wording.
 */
#include "zorv/write_failure.h"

#include <system_error>

#include "zorv/zorv_error.h"

namespace zorv {

std::string failureReason(const std::exception_ptr& error) {
    try {
        // std::system_error derives from std::exception, so its handler must come first.
        std::rethrow_exception(error);
    } catch (const std::system_error& failure) {
        return failure.code().message();
    } catch (const ZorvError& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace zorv
