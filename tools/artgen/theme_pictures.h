#pragma once
// The small theme pictures around the screens: the glow behind the progress indicator, the
// watch seen from the side beneath it and the manage-space back icon.

#include <QImage>

namespace artgen {

// 350 × 400, the size the progress indicator shows it at: a soft green radial glow on
// transparency, which more pixels would not make any sharper, and which then decodes in a
// quarter of the time at the program's start.
QImage paintGreenGlow();

// 360 × 120: the watch in profile, strap, case, bezel and glowing dome.
QImage paintWatchSideView();

// 70 × 70: a glowing back arrow in a ring, on transparency.
QImage paintBackIcon();

}  // namespace artgen
