#include "platform/font_configuration.h"

namespace zephron::platform {

// The system's font services need no reading ahead here.
void readFontConfiguration() {}

}  // namespace zephron::platform
