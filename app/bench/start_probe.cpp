// The program under measurement for app_bench's start-up benchmark. It prints "first frame" on
// its standard output once its window, shown, has drawn its first frame, and then ends.
//   app_start_probe app     starts Zephron in the current folder, as the program does
//   app_start_probe empty   shows an empty window instead: frameless and maximised like
//                           Zephron's, painting itself black
//   app_start_probe seed [TAGS]   writes the benchmark data set (of TAGS tags of 10 tasks, 200
//                                 by default) into the current folder and ends

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_data.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "wiring/my_app.h"
#include "wiring/startup.h"

namespace {

void reportFirstFrame() {
    std::puts("first frame");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Both sides report the same way: queued from the first paint of the shown window, so the report
// comes once that frame has been drawn and handed to the window system.
class EmptyWindow final : public QWidget {
  public:
    EmptyWindow() {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        if (!reported_ && isVisible()) {
            reported_ = true;
            QMetaObject::invokeMethod(this, reportFirstFrame, Qt::QueuedConnection);
        }
    }

  private:
    bool reported_ = false;
};

// Exactly as the program's own entry point started without options, with a hook that reports
// the first frame.
int runZephron(char* argv[]) {
    zephron::StartupHooks hooks;
    hooks.windowBuilt = [](zephron::MyApp& window) {
        QObject::connect(&window, &zephron::MyApp::firstFrameShown, &window, reportFirstFrame,
                         Qt::QueuedConnection);
    };
    int programNameOnly = 1;
    return zephron::runZephronProcess(programNameOnly, argv, hooks);
}

int runEmptyWindow(int argc, char* argv[]) {
    QApplication application(argc, argv);
    EmptyWindow window;
    window.showMaximized();
    return QApplication::exec();
}

int seed(int argc, char* argv[]) {
    const int tags = argc > 2 ? std::atoi(argv[2]) : zephron::bench::kTagCount;
    int programNameOnly = 1;
    QApplication application(programNameOnly, argv);
    zephron::QtExecutor executor;
    zephron::waitOnEventLoop(zephron::openStartupBoxes(QDir::currentPath(), executor));
    zephron::waitOnEventLoop(zephron::bench::writeBenchData(tags));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "app") == 0) return runZephron(argv);
    if (std::strcmp(mode, "empty") == 0) return runEmptyWindow(argc, argv);
    if (std::strcmp(mode, "seed") == 0) return seed(argc, argv);
    std::fputs("usage: app_start_probe app|empty|seed [TAGS]\n", stderr);
    return 2;
}
