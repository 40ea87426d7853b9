// How much memory a loaded box of 100 000 records takes, against the size of its file.
//   zorv_load_memory write DIR   writes the box "tasks" in DIR
//   zorv_load_memory load DIR    opens it in this fresh process and prints the peak resident
//                                memory the opening added (Linux: VmHWM less the VmRSS before)

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "../bench_task.h"
#include "zorv/zorv.h"

namespace {

constexpr int kRecords = 100000;

// A field of /proc/self/status in bytes; 0 where there is no such file.
long long statusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string field;
    long long kib = 0;
    while (status >> field) {
        if (field == name && status >> kib) return kib * 1024;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zorv;
    if (argc != 3) {
        std::cerr << "usage: zorv_load_memory write|load DIR\n";
        return 2;
    }
    const std::string mode = argv[1];
    const std::filesystem::path dir = argv[2];
    RunLoop loop;
    ZorvImpl store;
    store.init(dir, loop);
    store.registerAdapter<bench::BenchTask>(std::make_shared<bench::BenchTaskAdapter>());
    if (mode == "write") {
        auto box = waitFor(loop, store.openBox<bench::BenchTask>("tasks"));
        for (int key = 0; key < kRecords; ++key) {
            box.put(key, bench::BenchTask::sample(key));
            loop.runUntilIdle();
        }
        waitFor(loop, box.close());
        return 0;
    }
    const long long before = statusBytes("VmRSS:");
    auto box = waitFor(loop, store.openBox<bench::BenchTask>("tasks"));
    const long long peak = statusBytes("VmHWM:") - before;
    const auto fileSize = static_cast<double>(std::filesystem::file_size(dir / "tasks.zorv"));
    std::cout << box.length() << " records, file " << fileSize / 1e6 << " MB, peak added "
              << static_cast<double>(peak) / 1e6 << " MB, ratio "
              << static_cast<double>(peak) / fileSize << "\n";
    return 0;
}
