/*
 * Paints both pictures of a figure by stacking layers on a transparent canvas, the rearmost first.
 * Geometry and pen widths are given in frame units, and frameToPixels scales them to the picture,
 * so both pictures have the same size and place the body alike. Each painter sits in its own
 * block, so that it has ended before a helper paints on the same image.
 */
#include "alien_figure_art.h"

#include <QLinearGradient>

#include "glow_filter.h"
#include "neon_ink.h"
#include "theme_colours.h"

namespace artgen {
namespace {

constexpr double kOutlineWidth = 4.5;
constexpr double kLineWidth = 2.2;

QSize pictureSize() { return (kFigureFrame * kFigurePixelScale).toSize(); }

QTransform frameToPixels() { return QTransform::fromScale(kFigurePixelScale, kFigurePixelScale); }

// Inner lines, markings and lights, kept inside the silhouette.
void paintFeatures(QPainter& painter, const FigureGeometry& figure, const QColor& lineInk,
                   const QColor& markInk, const QColor& lightInk) {
    painter.save();
    // Strokes are centred on their paths and could spill over the rim, so the body clips them;
    // restore() lifts the clip again. Marks lie under lines, and lines under lights.
    painter.setClipPath(figure.body);
    painter.fillPath(figure.marks, markInk);
    painter.strokePath(figure.lines, roundPen(lineInk, kLineWidth));
    painter.fillPath(figure.lights, lightInk);
    painter.restore();
}

// The lights are filled and also stroked 3 units wide, which widens them by 1.5 units on each
// side. No clip applies here, so the glow may spill past the body.
void paintLightsGlow(QImage& picture, const FigureGeometry& figure, const QColor& ink) {
    paintGlow(picture, frameToPixels(), 6, 1.0, [&](QPainter& painter) {
        painter.fillPath(figure.lights, ink);
        painter.strokePath(figure.lights, roundPen(ink, 3));
    });
}

}  // namespace

QImage paintFigureOutline(const FigureGeometry& figure) {
    QImage picture = transparentCanvas(pictureSize());
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(frameToPixels());
        painter.fillPath(figure.body, withAlpha(void_black(), 0.6));
        paintFeatures(painter, figure, withAlpha(bright_green(), 0.75),
                      withAlpha(bright_green(), 0.22), bright_green());
    }
    paintLightsGlow(picture, figure, bright_green());
    const QImage outline = outerOutlineLayer(pictureSize(), frameToPixels(), figure.body,
                                             bright_green(), kOutlineWidth);
    // The blurred copy goes beneath the sharp outline, which therefore stays crisp.
    QImage halo = outline;
    blurInPlace(halo, 9);
    layOver(picture, halo);
    layOver(picture, outline);
    return picture;
}

QImage paintFigureGlow(const FigureGeometry& figure) {
    QImage picture = transparentCanvas(pictureSize());
    const QTransform transform = frameToPixels();
    // One soft copy of the silhouette serves twice: as the halo around the body and, kept
    // inside it, as a brighter core fading towards the rim that gives the body volume.
    QImage softBody = paintedLayer(picture.size(), transform, [&](QPainter& painter) {
        painter.fillPath(figure.body, bright_green());
    });
    blurInPlace(softBody, 20);
    // Laid first, so that the opaque body painted later hides its middle and the halo shows around
    // the rim.
    layOver(picture, softBody);
    paintGlow(picture, transform, 7, 0.8, [&](QPainter& painter) {
        painter.strokePath(figure.body, roundPen(bright_green(), 2 * kOutlineWidth));
    });
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        // Half of a centred stroke falls inside the contour, hence the doubled width: 2 * 4.5
        // gives 9 units, of which 4.5 remain visible outside once the body is filled over the
        // inner half. Filling before stroking would leave the rim twice as thick.
        painter.strokePath(figure.body, roundPen(bright_green(), 2 * kOutlineWidth));
        // The gradient reaches its lighter end at 86% of the frame's height, and below that the
        // last colour simply continues.
        QLinearGradient light(0, 0, 0, kFigureFrame.height() * 0.86);
        light.setColorAt(0, QColor::fromRgba(0xFF0A7D18));
        light.setColorAt(1, QColor::fromRgba(0xFF16CC30));
        painter.fillPath(figure.body, light);
    }
    {
        QPainter mask(&softBody);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setTransform(transform);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.fillPath(figure.body, Qt::black);
    }
    layOver(picture, softBody, 0.6);
    {
        // The features follow the translucent core, which would otherwise tint the lines and the
        // white lights.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        paintFeatures(painter, figure, withAlpha(shadow_green(), 0.8), withAlpha(deep_green(), 0.6),
                      hot_white());
    }
    paintLightsGlow(picture, figure, hot_white());
    return picture;
}

}  // namespace artgen
