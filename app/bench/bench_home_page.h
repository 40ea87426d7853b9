#pragma once
// A home page on the benchmark data set: the store started on a fresh folder as the program
// does, the data written, and the page shown at 1920 × 1080 with its first paint done. The boxes
// are closed when it goes, so that the next family starts on a folder of its own.

#include <QTemporaryDir>
#include <memory>

#include "features/home/ui/home.h"

namespace zephron::bench {

class BenchHomePage {
  public:
    // Builds the page on the app clock in place.
    BenchHomePage();
    ~BenchHomePage();
    BenchHomePage(const BenchHomePage&) = delete;
    BenchHomePage& operator=(const BenchHomePage&) = delete;

    HomePage& page() const { return *page_; }
    // Moves the pointer onto tag row `index`, as a still pointer's first move would.
    void pointAt(int index) const;
    // The pointer leaves the tag list.
    void leaveList() const;

  private:
    QTemporaryDir folder_;
    std::unique_ptr<HomePage> page_;
};

}  // namespace zephron::bench
