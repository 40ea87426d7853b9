#pragma once
// The quote portraits: round badges, each holding an alien head made from traits drawn by a
// pseudo-random source seeded with the portrait's number, so a number always gives the same face.

#include <QImage>

#include "zephron_asset_catalogue.h"

namespace artgen {

inline constexpr int kPortraitCount = zephron::assets::kQuotePictureCount;
inline constexpr int kPortraitSize = 500;

// Portrait `number` (0 to kPortraitCount - 1), kPortraitSize square, transparent corners.
QImage paintPortrait(int number);

}  // namespace artgen
