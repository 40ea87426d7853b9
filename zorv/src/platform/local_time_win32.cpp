// Win32 side of the local time zone.

#include <ctime>

#include "platform/local_time.h"

namespace zorv::platform {

std::int64_t localUtcOffsetSeconds(std::int64_t epochSeconds) {
    const auto instant = static_cast<__time64_t>(epochSeconds);
    std::tm local{};
    if (::_localtime64_s(&local, &instant) != 0) return 0;
    // Reading the local fields back as if they were UTC gives the offset.
    const __time64_t asUtc = ::_mkgmtime64(&local);
    return asUtc == -1 ? 0 : static_cast<std::int64_t>(asUtc - instant);
}

}  // namespace zorv::platform
