/*
 * Reads the picture's size before its pixels, so that one larger than the box leaves the reader
 * already scaled.
 */
#include "shell/fitted_picture.h"

#include <QImageReader>

namespace zephron {

QImage fittedPicture(const QString& resourcePath, QSize box) {
    QImageReader reader(resourcePath);
    const QSize full = reader.size();
    if (full.width() > box.width() || full.height() > box.height()) {
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    }
    return reader.read();
}

}  // namespace zephron
