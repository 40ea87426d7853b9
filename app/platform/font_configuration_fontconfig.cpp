#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace zephron::platform {

void readFontConfiguration() {
    // The toolkit asks fontconfig for the same default configuration, which is built once.
    FcInit();
}

}  // namespace zephron::platform
