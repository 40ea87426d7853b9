// Runs the desktop tests: the real program on a real X server with a window manager, seen through
// the window manager and the accessibility bus. Run them inside scripts/desktop-session.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "at_spi_client.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // The tests write the program's data through the store, which reports through this loop.
    QCoreApplication application(argc, argv);
    const int status = RUN_ALL_TESTS();
    zephron::desktop::AtSpiClient::disconnectAll();
    return status;
}
