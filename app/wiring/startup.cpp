#include "wiring/startup.h"

#include <zorv/zorv.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <filesystem>
#include <memory>

#include "features/boxes/box_in_use.h"
#include "features/boxes/record_adapters.h"
#include "features/boxes/record_identities.h"
#include "features/boxes/store_notices.h"
#include "features/home/ui/home.h"
#include "features/notifications/deadline_notifications.h"
#include "platform/heap_pages.h"
#include "records/deletion_traces.h"
#include "records/qt_executor.h"
#include "text_styles.h"
#include "uikit/accessibility.h"
#include "uikit/app_clock.h"
#include "uikit/application_identity.h"
#include "uikit/asset_pictures.h"
#include "uikit/focus_outline.h"
#include "uikit/navigator.h"
#include "uikit/toast.h"
#include "wiring/box_open_failure.h"
#include "wiring/command_line.h"
#include "wiring/daily_backup.h"
#include "wiring/data_folder.h"
#include "wiring/font_warm_up.h"
#include "wiring/guarded_application.h"
#include "wiring/my_app.h"
#include "wiring/repair_dialog.h"
#include "wiring/restore.h"
#include "wiring/screens.h"
#include "wiring/startup_error.h"
#include "zephron_assets.h"

namespace zephron {

zorv::Future<void> openStartupBoxes(const QString& folder, zorv::Executor& executor) {
    zorv::ZorvImpl& store = zorv::Zorv();
    try {
        // UTF-16 straight into the path: wide on Windows, never through a local code page.
        store.init(std::filesystem::path(folder.toStdU16String()), executor);
        // What was told of the files of before is not told of these.
        storeNotices().clear();
        registerRecordAdapters(store);
        return openEveryBox(store, executor);
    } catch (...) {
        return zorv::Future<void>::failed(executor, std::current_exception());
    }
}

QString startupFailureCause(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BoxOpenFailure& failure) {
        return failure.userText();
    } catch (...) {
        return QStringLiteral("Zephron could not start: %1")
            .arg(QString::fromStdString(zorv::failureReason(error)));
    }
}

int runZephron(zorv::Executor& executor, const QString& folder, const StartupHooks& hooks,
               FontWarmUp* fontWarmUp) {
    std::unique_ptr<MyApp> window;
    // Goes before the window it brings forward.
    std::unique_ptr<DeadlineNotifications> notifications;
    std::unique_ptr<DailyBackup> backup;
    zorv::Future<void> opened = openStartupBoxes(folder, executor);
    // The store's worker reads the box files meanwhile.
    if (fontWarmUp) fontWarmUp->finish();
    loadFonts();
    opened.onComplete([&window, &notifications, &backup, &folder,
                       &hooks](const zorv::Future<void>& result) {
        if (result.hasError()) {
            QCoreApplication::exit(showStartupError(folder, startupFailureCause(result.error())));
            return;
        }
        window = std::make_unique<MyApp>(homePage());
        if (GuardedApplication* application = GuardedApplication::instance()) {
            application->setTeller(
                [navigator = QPointer<Navigator>(&window->navigator())](const QString& message) {
                    if (navigator) Toast::open(*navigator, message, QStringLiteral("Close"), [] {});
                });
        }
        // Told over the first screen, once it is on screen.
        QObject::connect(
            window.get(), &MyApp::firstFrameShown, window.get(),
            [shown = window.get()] { tellRepairsOnceOpened(shown->navigator().currentScreen()); },
            Qt::QueuedConnection);
        if (hooks.windowBuilt) hooks.windowBuilt(*window);
        // Nothing of the notifications or the backup stands between the start and the first
        // frame.
        const auto startNotifications = [&window, &notifications] {
            notifications = std::make_unique<DeadlineNotifications>(*window, makeDesktopNotifier());
        };
        QObject::connect(
            window.get(), &MyApp::firstFrameShown, window.get(),
            [&window, &backup, startNotifications] {
                startNotifications();
                backup = std::make_unique<DailyBackup>(window->navigator());
                // Identities given at the opening are written, and old deletion traces pruned,
                // once the backup has the files as they were.
                QObject::connect(backup.get(), &DailyBackup::checked, backup.get(), [] {
                    missingIdentities().writeBack(zorv::Zorv().executor());
                    pruneDeletionTraces(changeTimeAt(appClock().now()));
                });
            },
            Qt::QueuedConnection);
        setBoxHolders(
            {.release = [&notifications] { notifications.reset(); }, .resume = startNotifications});
        window->showMaximisedOnScreen();
    });
    const int status = QApplication::exec();
    setBoxHolders({});
    // However the loop ended, the store reports nothing more to an executor that may go next:
    // whatever it still had queued (a box that failed to open is closed behind the error) has run.
    zorv::Zorv().waitForPendingWrites();
    return status;
}

int runZephronProcess(int& argc, char* argv[], const StartupHooks& hooks) {
    platform::useLargePagesForTheHeap();
    identifyApplication();
    // Help and version are answered before anything starts, so that they need no display.
    // Only their (ASCII) option names are looked for in this reading.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i) rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine early = readCommandLine(rawArguments);
    if (early.request == CommandLine::Request::PrintHelp ||
        early.request == CommandLine::Request::PrintVersion) {
        return answerWithoutStarting(early);
    }

    FontWarmUp fontWarmUp;
    GuardedApplication application(argc, argv);
    // Read again without the toolkit's own options, and with the platform's own decoding of
    // the folder's name.
    const CommandLine line = readCommandLine(QCoreApplication::arguments());
    if (line.request != CommandLine::Request::Start) return answerWithoutStarting(line);
    initZephronAssets();
    QApplication::setWindowIcon(applicationIcon());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        prefetchAssetPictures(HomePage::firstFramePictures(screen->devicePixelRatio()));
    }
    installAccessibleInterfaces();
    installFocusVisibility();
    const QString folder = dataFolderPath(line);
    // The working folder is taken as it is, as it always was.
    if (line.dataFolder != CommandLine::DataFolder::Working) {
        if (const auto cause = prepareDataFolder(folder)) {
            // The message box asks for fonts.
            fontWarmUp.finish();
            return showStartupError(folder, *cause);
        }
    }
    QtExecutor executor;
    return runZephron(executor, folder, hooks, &fontWarmUp);
}

}  // namespace zephron
