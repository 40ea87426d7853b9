/*
 * Paints a fixed-size button in layers: the picture, the splash over it and the focus outline on
 * top.
 */
#include "features/managespace/ui/back_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "uikit/asset_pictures.h"
#include "uikit/focus_outline.h"

namespace zephron {

BackIcon::BackIcon(QWidget* parent) : SplashButton(QStringLiteral("Back"), parent) {
    setFixedSize(kSize);
}

const QImage& BackIcon::picture() const {
    // The pixel ratio is read at each call, so a move to another screen asks for a matching
    // picture.
    return assetPicture(
        {"assets/back_icon.png", kSize, PictureFit::ScaleDown, devicePixelRatioF()});
}

void BackIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCentred(painter, rect(), picture());
    QPainterPath shape;
    // Confines the splash to the circle inside the button's square.
    shape.addEllipse(QRectF(rect()));
    splash().paint(painter, shape);
    if (showsFocus(*this)) paintFocusOutline(painter, rect());
}

}  // namespace zephron
