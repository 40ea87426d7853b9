#pragma once
// The choice of the quote of the day, kept in the untyped box "randomquote": under "randomquote"
// the position of the chosen quote in the box "quotes" (or null when there is none), under
// "today" the day of the month, as decimal text, on which the choice was last looked at. The
// choice holds for the rest of that day of the month, across home pages and restarts, as long as
// the position still lies inside the box "quotes".

#include <cstddef>
#include <functional>
#include <optional>

#include "records/local_time.h"
#include "records/store_access.h"

namespace zephron {

// A uniform whole number from 0 to n − 1.
using DrawBelow = std::function<std::size_t(std::size_t n)>;

// Looks at the choice for a "quotes" box of `quoteCount` entries on `dayOfMonth` (1 to 31):
// with no quotes the choice is none; a kept position is drawn again with `drawBelow` when it
// is no longer below the count or was chosen on another day of the month; with no position one
// is drawn when there are quotes. Writes what changed and, every time, "today" into
// `randomquote` (without waiting for the file), and returns the position now stored.
std::optional<std::size_t> getRandomQuotePosition(zorv::Box<zorv::Value>& randomquote,
                                                  std::size_t quoteCount, unsigned dayOfMonth,
                                                  const DrawBelow& drawBelow);

// The day of the month of `time`, 1 to 31.
unsigned dayOfMonth(LocalDateTime time);

// Draws with the program's random source.
std::size_t drawBelowWithRandomSource(std::size_t n);

}  // namespace zephron
