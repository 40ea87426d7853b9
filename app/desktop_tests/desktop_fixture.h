#pragma once
// A test on the desktop: a fresh data folder, optionally holding tags, and the program started on
// it, with its window and its accessibility tree at hand.

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "at_spi_client.h"
#include "desktop.h"
#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "small_disk.h"

namespace zephron::desktop {

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a tag of each name into the folder's "tags" box, before the program starts.
    void seedTags(const std::vector<QString>& names);
    // Writes `tags` into the "tags" box of `folder`, and `quotes` into its "quotes" box, before
    // the program starts there.
    static void seed(const QString& folder, const std::vector<std::shared_ptr<TagModel>>& tags,
                     const std::vector<std::shared_ptr<QuotesModel>>& quotes = {});
    // Starts the program and waits for its window and its accessibility tree.
    void start();
    // The same, with the program's wall clock moved by `shift` (its timers are not).
    void startWithClockShiftedBy(std::chrono::milliseconds shift);

    // The first object in the program's tree with this role and name, waiting for it to appear.
    Accessible waitForElement(const QString& role, const QString& name);
    // The same, for a name that starts with `start` (a list row that adds a time, say).
    Accessible waitForElementStartingWith(const QString& role, const QString& start);
    // Clicks the middle of the element with the real pointer, `clicks` times in quick succession.
    void click(const Accessible& element, int clicks = 1);

    Accessible waitForMatch(const QString& role, const QString& described,
                            const std::function<bool(const QString&)>& nameMatches);

    // The folder the program keeps its data in, as this process reaches it.
    virtual QString dataFolder() const { return folder_.path(); }
    // Runs the program in its data folder, with `environment`.
    virtual std::unique_ptr<Program> launch(const QProcessEnvironment& environment);

    QTemporaryDir folder_;
    std::unique_ptr<Program> program_;
    XWindow window_ = XWindow::find(QString(), std::chrono::milliseconds::zero());
    std::optional<AtSpiClient> atspi_;
    Accessible application_;

  private:
    void startIn(const QProcessEnvironment& environment);
};

// A test whose program keeps its data on a small disk of its own, which the test fills and frees
// (small_disk.h). Skipped where such a disk cannot be mounted.
class SmallDiskTest : public DesktopTest {
  protected:
    void SetUp() override;
    QString dataFolder() const override;
    std::unique_ptr<Program> launch(const QProcessEnvironment& environment) override;

    // Fills the disk, once the program running has written the day's backup (a backup refused
    // would be told over whatever the test waits for); true once the disk is full.
    bool fillDisk();

    std::unique_ptr<SmallDisk> disk_;

  private:
    // The data folder, as the program sees it.
    QString dataFolderOnDisk() const;
};

}  // namespace zephron::desktop
