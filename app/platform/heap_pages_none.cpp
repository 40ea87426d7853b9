#include "platform/heap_pages.h"

namespace zephron::platform {

// The system's allocator is left as it is.
void useLargePagesForTheHeap() {}

}  // namespace zephron::platform
