#pragma once
// The picture a hidden window's first frame is drawn into. It is a screenful of fresh memory,
// which costs a page fault per page the first time it is written; preparing it on a pool thread
// while the program starts keeps those faults off the UI thread's way to its first frame.

#include <QImage>
#include <QSize>

#include "shell/prepared_image.h"

class QScreen;

namespace zephron {

class FrameCanvas {
  public:
    // Starts preparing a canvas for a window that fills the available area of `screen`; without
    // a screen nothing is prepared ahead.
    explicit FrameCanvas(const QScreen* screen);

    // A canvas for a frame of `size` logical pixels at `devicePixelRatio`: the prepared one when
    // its size fits, a new one otherwise. The canvas is handed over; a later call makes another.
    QImage take(QSize size, qreal devicePixelRatio);

  private:
    PreparedImage canvas_;
};

}  // namespace zephron
