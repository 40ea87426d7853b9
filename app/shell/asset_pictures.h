#pragma once
// Pictures of the asset set, decoded once per asset and drawn size and kept for the life of the
// process, so that hovers and animation frames only draw them. A picture is decoded at the size
// it is drawn at (times the screen's pixel ratio), never larger.

#include <QImage>
#include <QSize>
#include <string_view>

namespace zephron {

// How a picture is sized into the box it is drawn in; the aspect ratio is always kept.
enum class PictureFit {
    Contain,    // as large as fits inside the box
    ScaleDown,  // its natural size, scaled down only when larger than the box
    FitWidth,   // as wide as the box, however high that makes it
};

// The logical size the picture of `natural` size takes in a box of `box` size.
QSize fittedSize(QSize natural, QSize box, PictureFit fit);

// The picture at the asset path `assetPath` ("assets/x.png", read as the resource
// ":/assets/x.png"), sized into `box` by `fit`, with `devicePixelRatio` pixels per logical pixel.
// A picture that cannot be read is a null image (drawing it draws nothing). UI thread only.
const QImage& assetPicture(std::string_view assetPath, QSize box, PictureFit fit,
                           qreal devicePixelRatio);

// Draws `picture` centred in `box`; it may reach past the box.
void drawCentred(QPainter& painter, const QRectF& box, const QImage& picture);

}  // namespace zephron
