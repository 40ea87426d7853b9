#include "features/managespace/ui/back_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shell/fitted_picture.h"
#include "shell/focus_outline.h"

namespace zephron {

BackIcon::BackIcon(QWidget* parent)
    : KeyboardButton(QStringLiteral("Back"), parent), picture_(fittedPicture(QStringLiteral(":/assets/back_icon.png"), kSize)), splash_(*this) {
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
    splash_.paint(painter, shape);
    if (showsFocus(*this)) paintFocusOutline(painter, rect());
}

void BackIcon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) splash_.start(event->position());
    QAbstractButton::mousePressEvent(event);
}

void BackIcon::pressedByKey() { splash_.start(QRectF(rect()).center()); }

}  // namespace zephron
