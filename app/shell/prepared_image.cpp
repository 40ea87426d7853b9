#include "shell/prepared_image.h"

#include <QThreadPool>
#include <exception>
#include <future>
#include <utility>

namespace zephron {

struct PreparedImage::Rendering {
    std::promise<QImage> promise;
    std::future<QImage> result = promise.get_future();
};

PreparedImage::PreparedImage(Render render) : render_(std::move(render)) {}

void PreparedImage::prepare(QSize size) {
    if (size == size_ && (pending_ || !image_.isNull())) return;
    // A rendering for an older size finishes on its own; its picture is dropped.
    size_ = size;
    image_ = QImage();
    pending_ = std::make_shared<Rendering>();
    QThreadPool::globalInstance()->start([rendering = pending_, render = render_, size] {
        // A failure reaches whoever asks for the picture, not the pool thread.
        try {
            rendering->promise.set_value(render(size));
        } catch (...) {
            rendering->promise.set_exception(std::current_exception());
        }
    });
}

const QImage& PreparedImage::image(QSize size) {
    if (pending_ && size == size_) {
        image_ = pending_->result.get();
        pending_.reset();
    }
    if (image_.isNull() || size != size_) {
        size_ = size;
        pending_.reset();
        image_ = render_(size);
    }
    return image_;
}

QImage PreparedImage::take(QSize size) {
    image(size);
    size_ = QSize();
    return std::exchange(image_, QImage());
}

}  // namespace zephron
