/*
 * Runs the font reading on its own thread and joins it once, however often finish() is called.
 */
#include "wiring/font_warm_up.h"

#include "platform/font_configuration.h"

namespace zephron {

FontWarmUp::FontWarmUp() : thread_([] { platform::readFontConfiguration(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zephron
