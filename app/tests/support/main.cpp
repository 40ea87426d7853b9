// Runs the application's tests inside one application object of the program's own kind, headless
// unless told otherwise.

#include <gtest/gtest.h>

#include <QApplication>

#include "text_styles.h"
#include "uikit/accessibility.h"
#include "uikit/focus_outline.h"
#include "uikit/input_guard.h"
#include "wiring/guarded_application.h"
#include "zephron_assets.h"

namespace {

// Each test's clicks and keys are its own: none is taken for the second click of a series that
// the test before began.
class ForgetInputBetweenTests final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { zephron::inputGuard().forget(); }
};

}  // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as test discovery does) needs no display and no application.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zephron::GuardedApplication application(argc, argv);
    initZephronAssets();
    zephron::installAccessibleInterfaces();
    zephron::installFocusVisibility();
    // A test of the start registers them itself, in a process of its own.
    if (!qEnvironmentVariableIsSet("ZEPHRON_TEST_UNREGISTERED_FONTS")) zephron::loadFonts();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetInputBetweenTests);
    return RUN_ALL_TESTS();
}
