// The home page as a screen reader reads it, through the accessibility bus: the window buttons
// by name, the greeting and the headings as labels, one row per tag with its name and state, and
// actions that do what the pointer does.

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

TEST_F(DesktopTest, AScreenReaderFindsTheControlsAndOneRowPerTag) {
    seedTags({"Work", "Home", "Gym"});
    start();
    const Accessible restore = waitForElement("push button", "Restore");
    waitForElement("push button", "Minimise");
    waitForElement("push button", "Close");
    waitForElement("label", "ZEPHRON - WELCOME USERNAME");
    waitForElement("label", "TAGS");
    waitForElement("label", "NOTIFICATIONS");

    const Accessible list = waitForElement("list", "Tags");
    std::vector<Accessible> rows = atspi_->children(list);
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"Work", "Home", "Gym"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AccessibleSnapshot row = atspi_->snapshot(rows[i]);
        EXPECT_EQ(row.role, "list item");
        EXPECT_EQ(row.name, names[i]);
        EXPECT_EQ(atspi_->actionNames(rows[i]), QStringList{"Press"});
        EXPECT_FALSE(atspi_->hasState(rows[i], AtSpiClient::kStateSelected));
    }

    // The real pointer on a row makes it the one that stands out.
    pointAt(atspi_->extents(rows[1]).center());
    EXPECT_TRUE(eventually([&] { return atspi_->hasState(rows[1], AtSpiClient::kStateSelected); }));
    EXPECT_FALSE(atspi_->hasState(rows[0], AtSpiClient::kStateSelected));

    // A row's action does what its click does: it opens the tag editor on that tag.
    ASSERT_TRUE(atspi_->doAction(rows[2], 0));
    waitForElement("dialog", "Tag editor");
    EXPECT_TRUE(atspi_->find(application_, [](const AccessibleSnapshot& seen) {
        return seen.role == "text" && seen.name == "Tag name";
    }));
    pressKey("Escape");
    EXPECT_TRUE(eventually([&] {
        return !atspi_->find(application_,
                             [](const AccessibleSnapshot& seen) { return seen.role == "dialog"; });
    }));

    // So does a button's.
    ASSERT_TRUE(atspi_->doAction(restore, 0));
    EXPECT_TRUE(eventually([&] { return !window_.isMaximised(); }));
}

}  // namespace
}  // namespace zephron::desktop
