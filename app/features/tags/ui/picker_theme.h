#pragma once
// The dark colours the deadline pickers are drawn in.

#include <QColor>

#include "constants.h"

namespace zephron::picker_theme {

// Selected days and times, the picker's buttons and headline.
inline constexpr QColor primary = bright_green;
// Text on the primary colour.
inline constexpr QColor onPrimary{0xFF, 0xFF, 0xFF};
// Ordinary days, times and labels.
inline constexpr QColor onSurface = green;
// The picker's own background: black at 90 %.
inline constexpr QColor dialogBackground{0, 0, 0, 230};
// Days that cannot be picked: the ordinary colour at 38 %.
inline constexpr QColor disabled{0x0C, 0x91, 0x1A, 97};

}  // namespace zephron::picker_theme
