#pragma once
// The small theme pictures around the screens: the glow behind the progress indicator, the
// watch seen from the side beneath it and the manage-space back icon.

#include <QImage>

namespace artgen {

// 700 × 800: a soft green radial glow on transparency.
QImage paintGreenGlow();

// 360 × 120: the watch in profile, strap, case, bezel and glowing dome.
QImage paintWatchSideView();

// 70 × 70: a glowing back arrow in a ring, on transparency.
QImage paintBackIcon();

}  // namespace artgen
