#include <QApplication>
#include <QDir>

#include "shell/font_loader.h"
#include "shell/qt_executor.h"
#include "shell/startup.h"
#include "zephron_assets.h"

int main(int argc, char* argv[]) {
    // First of all: the font configuration is the longest read of the start.
    zephron::FontLoader fonts;
    QApplication application(argc, argv);
    initZephronAssets();
    fonts.applicationReady();

    // The store's owner thread is this one, reached through Qt's event loop; its data folder is
    // the current working directory.
    zephron::QtExecutor executor;
    return zephron::runZephron(executor, QDir::currentPath(), fonts);
}
