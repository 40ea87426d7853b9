// A second process for the box tests.
//   box_helper try-open DIR NAME     opens the box; exit 0 when it opened, 3 when another process
//                                    holds it (the error's text on standard output), 4 on any
//                                    other error
//   box_helper write-loop DIR MODE   writes the kill test's sequence for ever, MODE "await"
//                                    waiting for each write, "queue" only for every 50th; prints
//                                    the count of writes issued after every 50
//   box_helper compact-loop DIR MODE the same over a few keys, so that the box compacts every few
//                                    dozen writes
//   box_helper snapshot-loop DIR MODE the write sequence with a snapshot of the folder after every
//                                    few writes; prints the count of snapshots after each

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "kill_writes.h"
#include "platform/file.h"
#include "zorv/zorv.h"
#include "zorv/zorv_error.h"

namespace {

int tryOpen(zorv::ZorvImpl& store, zorv::RunLoop& loop, const std::string& name) {
    try {
        zorv::waitFor(loop, store.openBox<zorv::Value>(name));
        std::cout << "opened" << std::endl;
        return 0;
    } catch (const zorv::ZorvError& error) {
        std::cout << error.what() << std::endl;
        return error.kind() == zorv::ZorvErrorKind::BoxInUse ? 3 : 4;
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
        return 4;
    }
}

int writeLoop(zorv::ZorvImpl& store, zorv::RunLoop& loop, std::int64_t keyCount, bool awaitEach) {
    using namespace zorv::testing;
    auto box = zorv::waitFor(loop, store.openBox<zorv::Value>(kKillBox));
    for (std::int64_t i = 0;; ++i) {
        auto write = box.put(i % keyCount, valueFor(i));
        if (awaitEach) zorv::waitFor(loop, write);
        if (i % 50 == 49) {
            if (!awaitEach) zorv::waitFor(loop, store.flush());
            std::cout << i + 1 << std::endl;
        }
    }
}

int snapshotLoop(zorv::ZorvImpl& store, zorv::RunLoop& loop, bool awaitEach) {
    using namespace zorv::testing;
    auto box = zorv::waitFor(loop, store.openBox<zorv::Value>(kKillBox));
    for (std::int64_t i = 0;; ++i) {
        auto write = box.put(i % kKeyCount, valueFor(i));
        if (awaitEach) zorv::waitFor(loop, write);
        if (i % kWritesPerSnapshot == kWritesPerSnapshot - 1) {
            zorv::waitFor(loop, store.writeSnapshot(std::chrono::system_clock::now()));
            std::cout << (i + 1) / kWritesPerSnapshot << std::endl;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: box_helper try-open DIR NAME\n"
                     "       box_helper write-loop|compact-loop|snapshot-loop DIR await|queue\n";
        return 2;
    }
    const std::string mode = argv[1];
    zorv::RunLoop loop;
    zorv::ZorvImpl store;
    store.init(zorv::platform::pathFromUtf8(argv[2]), loop);
    const bool awaitEach = std::string(argv[3]) == "await";
    if (mode == "try-open") return tryOpen(store, loop, argv[3]);
    if (mode == "write-loop") return writeLoop(store, loop, zorv::testing::kKeyCount, awaitEach);
    if (mode == "snapshot-loop") return snapshotLoop(store, loop, awaitEach);
    if (mode == "compact-loop") {
        return writeLoop(store, loop, zorv::testing::kCompactingKeyCount, awaitEach);
    }
    return 2;
}
