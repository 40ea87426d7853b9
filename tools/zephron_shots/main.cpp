// zephron-shots: renders every screen state with demo data, off screen, to PNG files.
//   zephron-shots OUTDIR [--size WxH]
//   zephron-shots OUTDIR --all-sizes      one folder OUTDIR/WxH for each size users have
// The data lives in a temporary folder that is removed afterwards; the clock stands at a fixed
// "now" and random choices are seeded, so the pictures are the same at every run.

#include <zorv/zorv.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <optional>

#include "art_sheet.h"
#include "demo_data.h"
#include "editor_shots.h"
#include "element_shots.h"
#include "features/home/ui/home.h"
#include "features/home/ui/quick_reminder.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "management_shots.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "screen_shots.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"
#include "uikit/manual_clock.h"
#include "uikit/random_source.h"
#include "wiring/startup.h"
#include "zephron_assets.h"

namespace {

using namespace zephron;

constexpr QSize kDefaultSize{1920, 1080};
// The sizes every screen is looked at in: full HD, the common laptop screen, a window restored
// from maximised, and a small screen.
constexpr QSize kAllSizes[] = {{1920, 1080}, {1366, 768}, {1280, 760}, {1024, 640}};

struct Options {
    QString outDir;
    QSize size = kDefaultSize;
    bool allSizes = false;
};

QString sizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

std::optional<Options> parseOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--all-sizes")) {
            options.allSizes = true;
        } else if (arguments[i] == QLatin1String("--size") && i + 1 < arguments.size()) {
            const auto match =
                QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(arguments[++i]);
            if (!match.hasMatch()) return std::nullopt;
            options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        } else if (options.outDir.isEmpty() && !arguments[i].startsWith(QLatin1String("--"))) {
            options.outDir = arguments[i];
        } else {
            return std::nullopt;
        }
    }
    if (options.outDir.isEmpty() || options.size.isEmpty()) return std::nullopt;
    return options;
}

int fail(const QString& message) {
    std::fprintf(stderr, "zephron-shots: %s\n", qPrintable(message));
    return 1;
}

// Each size in a run of its own, so that every size shows the same demo data: the editor's
// pictures change the data as a user would.
int runAllSizes(const Options& options) {
    for (const QSize size : kAllSizes) {
        const QString outDir = QDir(options.outDir).filePath(sizeText(size));
        const int status = QProcess::execute(QCoreApplication::applicationFilePath(),
                                             {outDir, QStringLiteral("--size"), sizeText(size)});
        if (status != 0) return fail(QStringLiteral("the run for %1 failed").arg(sizeText(size)));
    }
    return 0;
}

// One picture: a fresh home page, prepared by `prepare`, written as OUTDIR/`name` once the
// quick reminder has typed its first task.
bool shoot(const Options& options, ManualClock& clock, const char* name,
           const std::function<void(HomePage&)>& prepare = {}) {
    const auto page = shots::showHomePage(options.size);
    if (prepare) prepare(*page);
    clock.advance(QuickReminder::kTypingDuration);
    const QString path = QDir(options.outDir).filePath(QString::fromLatin1(name));
    const bool written = shots::writeShot(*page, options.size, path);
    if (written) std::printf("%s\n", qPrintable(path));
    return written;
}

int run(const Options& options, QtExecutor& executor, ManualClock& clock) {
    if (!QDir().mkpath(options.outDir))
        return fail(QStringLiteral("cannot create ") + options.outDir);
    QTemporaryDir data;
    if (!data.isValid()) return fail(QStringLiteral("cannot create a temporary folder"));
    try {
        waitOnEventLoop(openStartupBoxes(QDir(data.path()).filePath("boxes"), executor));
    } catch (...) {
        return fail(startupFailureCause(std::current_exception()));
    }
    bool ok = shoot(options, clock, "home-empty.png");
    ok = ok && shots::writeEmptyManagementShots(options.size, options.outDir);
    waitOnEventLoop(shots::writeDemoData());
    ok = ok && shoot(options, clock, "home.png");
    ok = ok && shoot(options, clock, "home-hover.png",
                     [](HomePage& page) { shots::pointAt(*page.tagsPanel()->list(), 1); });
    ok = ok && shots::writeHomeElementShots(options.outDir, options.size, clock);
    ok = ok && shots::writeTagEditorShots(options.size, options.outDir);
    ok = ok && shots::writeManagementShots(options.size, options.outDir);
    if (!ok) return fail(QStringLiteral("cannot write the pictures to ") + options.outDir);

    const QString art = QDir(options.outDir).filePath(QStringLiteral("art.png"));
    if (QString failure = shots::writeArtSheet(QDir(data.path()).filePath("art"), art);
        !failure.isEmpty()) {
        return fail(failure);
    }
    std::printf("%s\n", qPrintable(art));
    // Release the box files before the temporary folder goes.
    waitOnEventLoop(closeListedBoxes());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto options = parseOptions(QCoreApplication::arguments());
    if (!options) {
        std::fputs("usage: zephron-shots OUTDIR [--size WxH | --all-sizes]\n", stderr);
        return 2;
    }
    if (options->allSizes) return runAllSizes(*options);
    initZephronAssets();
    loadFonts();
    // Pictures of keyboard use show the focus as the program does.
    installFocusVisibility();
    QtExecutor executor;
    ManualClock clock(shots::demoNow());
    ScopedAppClock demoTime(clock);
    seedRandomSource(shots::kDemoSeed);
    return run(*options, executor, clock);
}
