#pragma once
// A picture of a widget's size that is rendered on a pool thread as soon as the size is known,
// so that painting only copies it. The widget's first frame is the reason: its layout and the
// rest of its painting run on the UI thread meanwhile.

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

namespace zephron {

class PreparedImage {
  public:
    // Draws the picture for a size. Runs on a pool thread, possibly after the object is gone:
    // it may refer to nothing but its own image (painting into a QImage is safe off the UI
    // thread).
    using Render = std::function<QImage(QSize)>;

    explicit PreparedImage(Render render);

    PreparedImage(const PreparedImage&) = delete;
    PreparedImage& operator=(const PreparedImage&) = delete;

    // Starts rendering the picture for `size`, unless it is already there or on its way.
    void prepare(QSize size);

    // The picture for `size`: the prepared one, once its rendering has finished, or one
    // rendered now when none was prepared for this size.
    const QImage& image(QSize size);

    // As image(), but hands the picture over: the object keeps none, so drawing into the
    // picture copies nothing.
    QImage take(QSize size);

  private:
    struct Rendering;

    Render render_;
    QSize size_;
    std::shared_ptr<Rendering> pending_;
    QImage image_;
};

}  // namespace zephron
