#pragma once
// The context of a change the user makes now: the app clock's moment, the user as its origin.

#include "records/change_context.h"

namespace zephron {

ChangeContext userChangeNow();

}  // namespace zephron
