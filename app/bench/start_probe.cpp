// The program under measurement for app_bench's start-up benchmark. It prints "first frame" on
// its standard output once the window has drawn it, and then ends.
//   app_start_probe app     starts Zephron in the current folder, as the program does
//   app_start_probe empty   shows an empty Qt window instead
//   app_start_probe seed    writes the benchmark data set into the current folder and ends

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "bench_data.h"
#include "shell/event_loop_wait.h"
#include "shell/my_app.h"
#include "shell/qt_executor.h"
#include "shell/startup.h"

namespace {

void reportFirstFrame() {
    std::puts("first frame");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class EmptyWindow final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        // Queued, as for the program: reported once the frame is drawn, not as it begins.
        if (!painted_) QMetaObject::invokeMethod(this, reportFirstFrame, Qt::QueuedConnection);
        painted_ = true;
    }

  private:
    bool painted_ = false;
};

// Exactly as the program's own entry point, with a hook that reports the first frame.
int runZephron(int argc, char* argv[]) {
    zephron::StartupHooks hooks;
    hooks.windowBuilt = [](zephron::MyApp& window) {
        // Queued, as the window's own hook: it runs once the whole first frame is drawn.
        QObject::connect(&window, &zephron::MyApp::firstFrameDrawn, &window, reportFirstFrame,
                         Qt::QueuedConnection);
    };
    return zephron::runZephronProcess(argc, argv, hooks);
}

int runEmptyWindow(int argc, char* argv[]) {
    QApplication application(argc, argv);
    EmptyWindow window;
    window.show();
    return QApplication::exec();
}

int seed(int argc, char* argv[]) {
    QApplication application(argc, argv);
    zephron::QtExecutor executor;
    zephron::waitOnEventLoop(
        zephron::openStartupBoxes(QDir::currentPath().toStdString(), executor));
    zephron::waitOnEventLoop(zephron::bench::writeBenchTags());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "app") == 0) return runZephron(argc, argv);
    if (std::strcmp(mode, "empty") == 0) return runEmptyWindow(argc, argv);
    if (std::strcmp(mode, "seed") == 0) return seed(argc, argv);
    std::fputs("usage: app_start_probe app|empty|seed\n", stderr);
    return 2;
}
