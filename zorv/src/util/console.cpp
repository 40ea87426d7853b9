/*
 * Passes a line to the installed sink, or to the given standard stream when there is none.
 */
#include "zorv/console.h"

#include <iostream>
#include <mutex>
#include <string>
#include <utility>

namespace zorv {

namespace {

// The I/O worker may print too, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

ConsoleSink& currentSink() {
    static ConsoleSink sink;
    return sink;
}

void print(std::ostream& stream, std::string_view line) {
    // The lock is held while the sink runs, so a sink must not print or set a sink through these
    // functions: the mutex is not recursive.
    std::lock_guard lock(sinkMutex());
    if (const auto& sink = currentSink()) {
        sink(line);
    } else {
        stream << line << std::endl;
    }
}

}  // namespace

ConsoleSink setConsoleSink(ConsoleSink sink) {
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

void printLine(std::string_view line) { print(std::cout, line); }

void printErrorLine(std::string_view line) { print(std::cerr, line); }

}  // namespace zorv
