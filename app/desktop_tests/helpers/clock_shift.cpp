// Preloaded into the program by a desktop test, this moves the program's wall clock by
// ZEPHRON_CLOCK_SHIFT_MS milliseconds, so that a test can start it seconds before a whole minute
// instead of waiting for one. Timers run on the monotonic clock, which is left as it is.

#include <cstdlib>
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

namespace {

constexpr long long kNanosecondsPerSecond = 1'000'000'000;

long long shiftInNanoseconds() {
    static const long long shift = [] {
        const char* milliseconds = std::getenv("ZEPHRON_CLOCK_SHIFT_MS");
        return milliseconds ? std::atoll(milliseconds) * 1'000'000 : 0;
    }();
    return shift;
}

void shift(timespec& time) {
    long long nanoseconds = time.tv_nsec + shiftInNanoseconds() % kNanosecondsPerSecond;
    time.tv_sec += shiftInNanoseconds() / kNanosecondsPerSecond;
    if (nanoseconds < 0) {
        nanoseconds += kNanosecondsPerSecond;
        time.tv_sec -= 1;
    } else if (nanoseconds >= kNanosecondsPerSecond) {
        nanoseconds -= kNanosecondsPerSecond;
        time.tv_sec += 1;
    }
    time.tv_nsec = nanoseconds;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library declares these as not throwing.
extern "C" int clock_gettime(clockid_t clock, timespec* time) noexcept {
    static const auto real = next<int (*)(clockid_t, timespec*)>("clock_gettime");
    const int result = real(clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) shift(*time);
    return result;
}

extern "C" int gettimeofday(timeval* time, void* zone) noexcept {
    static const auto real = next<int (*)(timeval*, void*)>("gettimeofday");
    const int result = real(time, zone);
    timespec now{};
    // The C library declares `time` never null.
    if (result == 0 && clock_gettime(CLOCK_REALTIME, &now) == 0) {
        time->tv_sec = now.tv_sec;
        time->tv_usec = now.tv_nsec / 1000;
    }
    return result;
}

extern "C" time_t time(time_t* where) noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (where) *where = now.tv_sec;
    return now.tv_sec;
}
