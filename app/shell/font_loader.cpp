/*
 * Two promises link the threads: one tells the loader whether the application came, the other
 * tells waiters that loading has ended.
 */
#include "shell/font_loader.h"

#include "platform/font_configuration.h"
#include "text_styles.h"

namespace zephron {

FontLoader::FontLoader() : loaded_(loadedPromise_.get_future().share()) {
    thread_ = std::thread([this, application = applicationReady_.get_future()]() mutable {
        platform::readFontConfiguration();
        if (application.get()) loadFonts();
        loadedPromise_.set_value();
    });
}

FontLoader::~FontLoader() {
    // Without an answer the thread would stay blocked in get() and join() would never return.
    if (!applicationReadyTold_) applicationReady_.set_value(false);
    thread_.join();
}

void FontLoader::applicationReady() {
    applicationReadyTold_ = true;
    applicationReady_.set_value(true);
}

void FontLoader::waitUntilLoaded() const { loaded_.wait(); }

}  // namespace zephron
