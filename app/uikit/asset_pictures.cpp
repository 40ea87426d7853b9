/*
 * Turns picture requests into scaled images held in two maps, one of finished pictures and one of
 * futures for those still decoding. A prefetch puts a future in the second map and runs the
 * decoding on the global thread pool; the first request for that picture moves the result into the
 * finished map, or decodes on the spot if nothing was prefetched. The maps have no lock, so pool
 * threads run only the decoding and never touch them.
 */
#include "uikit/asset_pictures.h"

#include <QImageReader>
#include <QPainter>
#include <QThreadPool>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace zephron {
namespace {

// Owns a copy of the path, because the request only views its characters and the key outlives it
// in the maps and on pool threads.
struct PictureKey {
    std::string path;
    int boxWidth;
    int boxHeight;
    PictureFit fit;
    qreal devicePixelRatio;

    explicit PictureKey(const PictureRequest& request)
        : path(request.assetPath),
          boxWidth(request.box.width()),
          boxHeight(request.box.height()),
          fit(request.fit),
          devicePixelRatio(request.devicePixelRatio) {}

    friend bool operator<(const PictureKey& a, const PictureKey& b) {
        return std::tie(a.path, a.boxWidth, a.boxHeight, a.fit, a.devicePixelRatio) <
               std::tie(b.path, b.boxWidth, b.boxHeight, b.fit, b.devicePixelRatio);
    }
};

// Reads the picture whole and scales the premultiplied pixels, which is quicker than having the
// reader scale them.
QImage decode(const PictureKey& key) {
    QImageReader reader(QStringLiteral(":/") + QString::fromStdString(key.path));
    // The size is asked for before the pixels are read, so a missing file or an empty box ends
    // here with a null image.
    const QSize logical = fittedSize(reader.size(), {key.boxWidth, key.boxHeight}, key.fit);
    if (logical.isEmpty()) return {};
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Rounded to whole device pixels: 33 logical at ratio 1.5 is 49.5, so 50.
    const QSize pixels(static_cast<int>(std::lround(logical.width() * key.devicePixelRatio)),
                       static_cast<int>(std::lround(logical.height() * key.devicePixelRatio)));
    if (picture.size() != pixels) {
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(key.devicePixelRatio);
    return picture;
}

}  // namespace

QSize fittedSize(QSize natural, QSize box, PictureFit fit) {
    if (natural.isEmpty() || box.isEmpty()) return {};
    switch (fit) {
        case PictureFit::Contain:
            return natural.scaled(box, Qt::KeepAspectRatio);
        case PictureFit::ScaleDown:
            return natural.width() <= box.width() && natural.height() <= box.height()
                       ? natural
                       : natural.scaled(box, Qt::KeepAspectRatio);
        case PictureFit::FitWidth:
            // A 200 by 100 picture in a box 50 wide becomes 50 by 25; the box's height does not
            // limit it.
            return {box.width(), static_cast<int>(std::lround(double(natural.height()) *
                                                              box.width() / natural.width()))};
    }
    return {};
}

namespace {

// Pictures decoded on the UI thread or handed over to it, and those being decoded on pool threads.
std::map<PictureKey, QImage>& decodedPictures() {
    static std::map<PictureKey, QImage> decoded;
    return decoded;
}
std::map<PictureKey, std::future<QImage>>& prefetchedPictures() {
    static std::map<PictureKey, std::future<QImage>> prefetched;
    return prefetched;
}

}  // namespace

const QImage& assetPicture(const PictureRequest& request) {
    auto& decoded = decodedPictures();
    PictureKey key(request);
    auto found = decoded.find(key);
    if (found != decoded.end()) return found->second;
    auto& prefetched = prefetchedPictures();
    QImage picture;
    if (auto pending = prefetched.find(key); pending != prefetched.end()) {
        // Blocks until the pool thread is done. A future gives its result once, so the entry is
        // erased straight after.
        picture = pending->second.get();
        prefetched.erase(pending);
    } else {
        picture = decode(key);
    }
    // Null images are kept too, so an unreadable file is tried once. Map entries stay put as
    // others are added, which keeps returned references valid.
    return decoded.emplace(std::move(key), std::move(picture)).first->second;
}

void prefetchAssetPictures(const std::vector<PictureRequest>& requests) {
    for (const PictureRequest& request : requests) {
        PictureKey key(request);
        if (decodedPictures().contains(key) || prefetchedPictures().contains(key)) continue;
        // A packaged task cannot be copied, but the pool's callable must be, hence the shared
        // pointer.
        auto decoding =
            std::make_shared<std::packaged_task<QImage()>>([key] { return decode(key); });
        prefetchedPictures().emplace(std::move(key), decoding->get_future());
        QThreadPool::globalInstance()->start([decoding] { (*decoding)(); });
    }
}

void drawCentred(QPainter& painter, const QRectF& box, const QImage& picture) {
    if (picture.isNull()) return;
    const QSizeF size = picture.deviceIndependentSize();
    painter.drawImage(
        QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2),
        picture);
}

}  // namespace zephron
