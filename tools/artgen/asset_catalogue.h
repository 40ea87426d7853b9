#pragma once
// Every picture of the asset set: its path under the output folder and how to paint it.

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace artgen {

struct PictureRecipe {
    QString path;  // relative to the output folder, e.g. "assets/rath_glow.png"
    std::function<QImage()> paint;
};

// The slowest picture, the full-window background, comes first so that painting it overlaps
// with the rest.
std::vector<PictureRecipe> allPictures();

// Paints every picture and writes it under `outDir`, creating folders as needed. On failure
// returns the path that could not be written; on success an empty text.
QString writeAllPictures(const QString& outDir);

}  // namespace artgen
