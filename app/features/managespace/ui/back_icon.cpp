#include "features/managespace/ui/back_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "shell/fitted_picture.h"
#include "shell/focus_outline.h"

namespace zephron {

BackIcon::BackIcon(QWidget* parent)
    : SplashButton(QStringLiteral("Back"), parent),
      picture_(fittedPicture(QStringLiteral(":/assets/back_icon.png"), kSize)) {
    setFixedSize(kSize);
}

void BackIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRect placed(QPoint(), picture_.size());
    placed.moveCenter(rect().center());
    painter.drawImage(placed, picture_);
    QPainterPath shape;
    shape.addEllipse(QRectF(rect()));
    splash().paint(painter, shape);
    if (showsFocus(*this)) paintFocusOutline(painter, rect());
}

}  // namespace zephron
