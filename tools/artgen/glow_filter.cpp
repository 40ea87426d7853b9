#include "glow_filter.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace artgen {
namespace {

constexpr int kPasses = 3;
// Wide glows are blurred at half resolution: the result is just as soft and four times cheaper.
constexpr int kHalfResolutionFromRadius = 6;

// Sums of the four 8-bit channels of pixels in a sliding window.
struct ChannelSums {
    std::uint32_t alpha = 0, red = 0, green = 0, blue = 0;

    void add(QRgb pixel) {
        alpha += pixel >> 24;
        red += (pixel >> 16) & 0xFF;
        green += (pixel >> 8) & 0xFF;
        blue += pixel & 0xFF;
    }
    void remove(QRgb pixel) {
        alpha -= pixel >> 24;
        red -= (pixel >> 16) & 0xFF;
        green -= (pixel >> 8) & 0xFF;
        blue -= pixel & 0xFF;
    }
    // The window's mean; `reciprocal` is 2^24 divided by the window length.
    QRgb mean(std::uint32_t reciprocal) const {
        return ((alpha * reciprocal) >> 24) << 24 | ((red * reciprocal) >> 24) << 16 |
               ((green * reciprocal) >> 24) << 8 | ((blue * reciprocal) >> 24);
    }
};

// One box blur along a line of `count` pixels, `step` pixels apart. `scratch` holds a copy.
void blurLine(QRgb* line, int count, qsizetype step, int radius, std::vector<QRgb>& scratch) {
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = line[i * step];
    const std::uint32_t reciprocal = (1u << 24) / static_cast<std::uint32_t>(2 * radius + 1);
    ChannelSums sums;
    for (int i = 0; i < std::min(radius, count); ++i)
        sums.add(scratch[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) sums.add(scratch[static_cast<std::size_t>(i + radius)]);
        line[i * step] = sums.mean(reciprocal);
        if (i - radius >= 0) sums.remove(scratch[static_cast<std::size_t>(i - radius)]);
    }
}

void boxBlur(QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowStep = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(width, height)));
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int y = 0; y < height; ++y) blurLine(pixels + y * rowStep, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x) blurLine(pixels + x, height, rowStep, radius, scratch);
    }
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect paintedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && line[first] == 0) ++first;
        if (first == image.width()) continue;
        int last = image.width() - 1;
        while (line[last] == 0) --last;
        area |= QRect(first, y, last - first + 1, 1);
    }
    return area;
}

}  // namespace

void blurInPlace(QImage& image, int radius) {
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect painted = paintedArea(image);
    if (radius <= 0 || painted.isEmpty()) return;
    // Only the painted part and the reach of the blur around it can change.
    const int reach = kPasses * radius;
    const QRect area = painted.adjusted(-reach, -reach, reach, reach) & image.rect();
    QImage part = image.copy(area);
    if (radius >= kHalfResolutionFromRadius && area.width() > 1 && area.height() > 1) {
        QImage half = part.scaled(area.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        boxBlur(half, radius / 2);
        part = half.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        boxBlur(part, radius);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), part);
}

}  // namespace artgen
