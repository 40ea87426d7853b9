#pragma once
// The local time zone, as far as the store needs it: showing a date-time in local time.

#include <cstdint>

namespace zorv::platform {

// Seconds that local time is ahead of UTC at the instant `epochSeconds` (0 where the platform
// cannot tell, e.g. far outside the years its calendar functions cover).
std::int64_t localUtcOffsetSeconds(std::int64_t epochSeconds);

}  // namespace zorv::platform
