// POSIX side of the local time zone.

#include <ctime>

#include "platform/local_time.h"

namespace zorv::platform {

std::int64_t localUtcOffsetSeconds(std::int64_t epochSeconds) {
    const auto instant = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    if (::localtime_r(&instant, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

}  // namespace zorv::platform
