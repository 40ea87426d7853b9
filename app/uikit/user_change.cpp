/*
 * Reads the app clock afresh at each call, so two contexts may differ in time.
 */
#include "uikit/user_change.h"

#include "uikit/app_clock.h"

namespace zephron {

ChangeContext userChangeNow() { return ChangeContext{appClock().now(), ChangeOrigin::User}; }

}  // namespace zephron
