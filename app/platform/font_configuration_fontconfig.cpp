#include <fontconfig/fontconfig.h>

#include "platform/font_configuration.h"

namespace zephron::platform {

void readFontConfiguration() {
    // The toolkit asks fontconfig for the same default configuration, which is built once.
    FcInit();
}

}  // namespace zephron::platform
