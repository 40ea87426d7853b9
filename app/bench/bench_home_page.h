#pragma once
// A home page on a benchmark data set: the store started on a fresh folder as the program does,
// the data written, and the page shown at 1920 × 1080 with its first paint done. The boxes are
// closed when it goes, so that the next family starts on a folder of its own.

#include <QTemporaryDir>
#include <memory>

#include "bench_data.h"
#include "features/home/ui/home.h"

namespace zephron::bench {

class BenchHomePage {
  public:
    // Builds the page on the app clock in place, on `tagCount` tags of `tasksPerTag` tasks (the
    // default data set unless told otherwise), the first of which has `firstTagTasks` tasks
    // instead when that is given.
    explicit BenchHomePage(int tagCount = kTagCount, int tasksPerTag = kTasksPerTag,
                           int firstTagTasks = 0);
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
