#pragma once
// Loads the fonts on a thread of its own, from the start of the process: the platform's font
// configuration is read at once, while the application object is built and the boxes open; the
// bundled faces are registered as soon as the application object exists. Only the first frame
// (and the end of the program) waits for it.

#include <future>
#include <thread>

namespace zephron {

class FontLoader {
  public:
    // Starts reading the platform's font configuration. Needs neither the application object
    // nor the resources yet.
    FontLoader();
    // Joins the thread. A loader whose application never came ends without registering
    // anything; one whose application did must have been waited for before the application
    // object goes.
    ~FontLoader();

    FontLoader(const FontLoader&) = delete;
    FontLoader& operator=(const FontLoader&) = delete;

    // The application object exists and the resources are initialised: the faces may be
    // registered. Call once, from the thread that built the application.
    void applicationReady();

    // Blocks until the faces are registered and the system's faces read in.
    void waitUntilLoaded() const;

  private:
    // True once the application is ready; false when the loader goes before it ever was.
    std::promise<bool> applicationReady_;
    bool applicationReadyTold_ = false;
    // Readiness is told by a promise rather than by joining the thread, whose teardown would
    // hold up the first frame.
    std::promise<void> loadedPromise_;
    std::shared_future<void> loaded_;
    std::thread thread_;
};

}  // namespace zephron
