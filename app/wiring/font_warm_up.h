#pragma once
// Reads the platform's font configuration on a thread of its own from the first line of the
// program, while the application object is built and the boxes open: on Linux that is fontconfig
// parsing its XML files, the longest step on the way to the first text. The hand-over is a join:
// the UI thread waits for the thread before the toolkit first uses fonts, so the configuration is
// never read by two threads at once.

#include <thread>

namespace zephron {

class FontWarmUp {
  public:
    FontWarmUp();
    // Joins the thread if finish() was not called.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the reading to end. Call before anything asks the toolkit for a font.
    void finish();

  private:
    std::thread thread_;
};

}  // namespace zephron
