#pragma once
// A picture of the asset set decoded once, at the size it is drawn: scaled down to fit a box,
// keeping its proportions, and never enlarged.

#include <QImage>
#include <QSize>
#include <QString>

namespace zephron {

// The picture at `resourcePath` (":/assets/..."), fitted into `box`; null when it cannot be read.
QImage fittedPicture(const QString& resourcePath, QSize box);

}  // namespace zephron
