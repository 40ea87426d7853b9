#pragma once
// The dark radial background of the home page and the manage-space screen: from 0xFF202020 at
// the centre, through 0xFF101010 and 0xFF121212, out to 0xFF090909 at 0.7 of the shorter side.

#include <QImage>
#include <QSize>

namespace zephron {

// The background for a page of `size`, drawn once per size by its page.
QImage radialBackground(QSize size);

}  // namespace zephron
