#pragma once
// What a widget paints by itself (with its children), over transparency: no window background
// underneath, so colours and alpha can be compared exactly.

#include <QImage>
#include <QWidget>

namespace zephron {

inline QImage paintedAlone(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace zephron
