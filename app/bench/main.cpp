// app_bench: the application's benchmarks, run headless in one QApplication.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/heap_pages.h"
#include "text_styles.h"
#include "zephron_assets.h"

int main(int argc, char* argv[]) {
    // Measured with the heap as the program has it.
    zephron::platform::useLargePagesForTheHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    initZephronAssets();
    zephron::loadFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
