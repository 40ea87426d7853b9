// A program for the menu's exit test: on the store in the folder given as its argument, it puts
// 100 long quotes in one write without waiting for it, and at once presses the menu's "Exit".
// It ends with status 0 if "Exit" ended it, 3 if it came back.

#include <QApplication>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/boxes/boxes.h"
#include "features/menu/ui/menu.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "text_styles.h"
#include "uikit/navigator.h"
#include "wiring/screens.h"
#include "wiring/startup.h"
#include "zephron_assets.h"

// 50 MB: more than the file worker writes in the moment the click takes.
constexpr int kQuotes = 100;
constexpr std::size_t kQuoteLength = 500000;

int main(int argc, char* argv[]) {
    using namespace zephron;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) return 2;
    initZephronAssets();
    loadFonts();
    QtExecutor executor;
    waitOnEventLoop(openStartupBoxes(argv[1], executor));

    Navigator navigator;
    navigator.resize(1280, 720);
    navigator.show();
    navigator.replace(menuScreen(), std::chrono::milliseconds::zero());
    auto* menu = qobject_cast<MenuScreen*>(navigator.currentScreen());

    auto quotes = Boxes::getQuotes();
    // One write of many frames: the file worker is still at it when "Exit" is pressed.
    const std::string filler(kQuoteLength, 'z');
    std::vector<std::pair<zorv::Key, std::shared_ptr<QuotesModel>>> batch;
    for (int i = 0; i < kQuotes; ++i) {
        batch.emplace_back(
            i, std::make_shared<QuotesModel>(std::to_string(i) + filler, "assets/alien1.png",
                                             "2024-05-13 14:30:00.000"));
    }
    quotes.putAll(std::move(batch));
    menu->entry(MenuScreen::Entry::Exit)->click();
    return 3;
}
