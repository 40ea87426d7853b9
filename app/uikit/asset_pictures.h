#pragma once
// Pictures of the asset set, decoded once per asset and drawn size and kept for the life of the
// process, so that hovers and animation frames only draw them. A picture is decoded at the size
// it is drawn at (times the screen's pixel ratio), never larger. UI thread only.

#include <QImage>
#include <QSize>
#include <string_view>
#include <vector>

class QPainter;

namespace zephron {

// How a picture is sized into the box it is drawn in; the aspect ratio is always kept.
enum class PictureFit {
    Contain,    // as large as fits inside the box
    ScaleDown,  // its natural size, scaled down only when larger than the box
    FitWidth,   // as wide as the box, however high that makes it
};

// The logical size the picture of `natural` size takes in a box of `box` size.
QSize fittedSize(QSize natural, QSize box, PictureFit fit);

// One picture as drawn: the asset path ("assets/x.png", read as the resource ":/assets/x.png"),
// the box it is sized into, how, and the pixels per logical pixel of the screen.
struct PictureRequest {
    std::string_view assetPath;
    QSize box;
    PictureFit fit;
    qreal devicePixelRatio = 1;
};

// The picture, decoded on its first request (or taken from its prefetch). A picture that cannot
// be read is a null image, which draws nothing.
const QImage& assetPicture(const PictureRequest& request);

// Starts decoding `requests` on pool threads, so that their first assetPicture() only waits for
// what is left of the decoding, if anything. Pictures already decoded or on their way are
// skipped.
void prefetchAssetPictures(const std::vector<PictureRequest>& requests);

// Draws `picture` centred in `box`; it may reach past the box.
void drawCentred(QPainter& painter, const QRectF& box, const QImage& picture);

}  // namespace zephron
