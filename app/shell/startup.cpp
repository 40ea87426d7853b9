#include "shell/startup.h"

#include <zorv/zorv.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <memory>

#include "features/boxes/box_in_use.h"
#include "features/boxes/record_adapters.h"
#include "features/home/ui/home.h"
#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "shell/font_loader.h"
#include "shell/frame_canvas.h"
#include "shell/my_app.h"
#include "shell/qt_executor.h"
#include "shell/startup_error.h"
#include "zephron_assets.h"

namespace zephron {
namespace {

std::unique_ptr<MyApp> buildHome(const StartupHooks& hooks) {
    auto window = std::make_unique<MyApp>(std::make_unique<HomePage>());
    if (hooks.windowBuilt) hooks.windowBuilt(*window);
    return window;
}

}  // namespace

zorv::Future<void> openStartupBoxes(const std::filesystem::path& folder,
                                    zorv::Executor& executor) {
    zorv::ZorvImpl& store = zorv::Zorv();
    try {
        store.init(folder, executor);
        registerRecordAdapters(store);
        return store.openBox<QuotesModel>("quotes").then(
            [&store](const zorv::Box<QuotesModel>&) { return store.openBox<TagModel>("tags"); })
            .then([](const zorv::Box<TagModel>&) {});
    } catch (...) {
        return zorv::Future<void>::failed(executor, std::current_exception());
    }
}

QString startupFailureCause(const std::exception_ptr& error) {
    QString detail = QStringLiteral("An unknown error occurred.");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        detail = QString::fromUtf8(failure.what());
    } catch (...) {
    }
    if (!isBoxInUse(error)) return detail;
    return QStringLiteral(
               "Zephron is already running in this folder: its box files are locked by another "
               "process.\n\n%1")
        .arg(detail);
}

int runZephron(zorv::Executor& executor, const QString& folder, const FontLoader& fonts,
               const StartupHooks& hooks) {
    std::unique_ptr<MyApp> window;
    // The window is not built before the boxes are open, but the screen it fills is known.
    FrameCanvas firstFrame(QGuiApplication::primaryScreen());
    // UTF-16 straight into the path: wide on Windows, never through a local code page.
    openStartupBoxes(std::filesystem::path(folder.toStdU16String()), executor)
        .onComplete(
            [&window, &folder, &hooks, &fonts, &firstFrame](const zorv::Future<void>& opened) {
                if (opened.hasError()) {
                    fonts.waitUntilLoaded();
                    QCoreApplication::exit(
                        showStartupError(folder, startupFailureCause(opened.error())));
                    return;
                }
                // Building the page measures no text, so it goes ahead of the fonts; drawing it
                // needs them.
                window = buildHome(hooks);
                fonts.waitUntilLoaded();
                window->present(firstFrame);
            });
    const int status = QApplication::exec();
    // However the loop ended, the loader does not outlive the application it registers with, and
    // the store reports nothing more to an executor that may go next: whatever it still had
    // queued (a box that failed to open is closed behind the error) has run.
    fonts.waitUntilLoaded();
    zorv::Zorv().waitForPendingWrites();
    return status;
}

int runZephronProcess(int& argc, char* argv[], const StartupHooks& hooks) {
    FontLoader fonts;
    QApplication application(argc, argv);
    initZephronAssets();
    fonts.applicationReady();
    QtExecutor executor;
    return runZephron(executor, QDir::currentPath(), fonts, hooks);
}

}  // namespace zephron
