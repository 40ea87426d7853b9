/*
 * Path, box, fit and pixel ratio together form the key of one cache. On a miss, decode() reads the
 * picture's natural size, has fittedSize() turn it into a logical size, and reads the pixels
 * scaled to that size times the ratio. The image carries the ratio, so drawCentred() can place it
 * in logical pixels.
 */
#include "shell/asset_pictures.h"

#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace zephron {
namespace {

struct PictureKey {
    std::string path;
    QSize box;
    PictureFit fit;
    qreal devicePixelRatio;

    // QSize has no order of its own, so its width and height are compared one by one.
    friend bool operator<(const PictureKey& a, const PictureKey& b) {
        return std::tuple(a.path, a.box.width(), a.box.height(), a.fit, a.devicePixelRatio) <
               std::tuple(b.path, b.box.width(), b.box.height(), b.fit, b.devicePixelRatio);
    }
};

QImage decode(const PictureKey& key) {
    QImageReader reader(QStringLiteral(":/") + QString::fromStdString(key.path));
    const QSize natural = reader.size();
    if (!natural.isValid()) return {};
    const QSize logical = fittedSize(natural, key.box, key.fit);
    if (logical.isEmpty()) return {};
    // A logical 101 x 50 at ratio 1.5 becomes 152 x 75 pixels, halves rounding away from zero.
    const QSize pixels(static_cast<int>(std::lround(logical.width() * key.devicePixelRatio)),
                       static_cast<int>(std::lround(logical.height() * key.devicePixelRatio)));
    if (pixels != natural) reader.setScaledSize(pixels);
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    // The format the painter draws fastest.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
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
        // The box's height plays no part beyond being non-zero: 400 x 300 in a box 200 wide gives
        // 200 x 150.
        case PictureFit::FitWidth:
            return {box.width(), static_cast<int>(std::lround(double(natural.height()) *
                                                              box.width() / natural.width()))};
    }
    return {};
}

const QImage& assetPicture(std::string_view assetPath, QSize box, PictureFit fit,
                           qreal devicePixelRatio) {
    static std::map<PictureKey, QImage> decoded;
    PictureKey key{std::string(assetPath), box, fit, devicePixelRatio};
    auto found = decoded.find(key);
    if (found == decoded.end()) {
        QImage picture = decode(key);
        // Null images are kept as well, so an unreadable picture is tried once per key. Map
        // entries stay where they are as others are added, which keeps returned references valid.
        found = decoded.emplace(std::move(key), std::move(picture)).first;
    }
    return found->second;
}

void drawCentred(QPainter& painter, const QRectF& box, const QImage& picture) {
    if (picture.isNull()) return;
    const QSizeF size = picture.deviceIndependentSize();
    painter.drawImage(QPointF(box.center().x() - size.width() / 2,
                              box.center().y() - size.height() / 2),
                      picture);
}

}  // namespace zephron
