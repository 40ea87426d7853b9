/*
 * Pairs each output path with a deferred painting call, then runs those calls and saves the
 * results. The list is complete before up to four threads start taking entries from it through a
 * shared counter. A picture is painted only when a worker reaches its entry, and a failed write
 * does not stop the others.
 */
#include "asset_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "alien_figure_art.h"
#include "alien_portraits.h"
#include "application_icon.h"
#include "menu_background.h"
#include "theme_pictures.h"

namespace artgen {
namespace {

constexpr int kJpegQuality = 90;
// For PNG the writer reads quality as less compression: this level is several times faster than
// the default for files about a fifth larger.
constexpr int kPngQuality = 80;

// The suffix of `file` decides both the format QImageWriter encodes and the quality used. False
// means that the folder could not be made or the write failed.
bool writePicture(const QImage& picture, const QString& file) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QImageWriter writer(file);
    writer.setQuality(file.endsWith(QLatin1String(".jpg")) ? kJpegQuality : kPngQuality);
    return writer.write(picture);
}

}  // namespace

std::vector<PictureRecipe> allPictures() {
    std::vector<PictureRecipe> recipes{
        {QStringLiteral("assets/bg_image.jpg"), paintMenuBackground},
        {QStringLiteral("assets/green_glow.png"), paintGreenGlow},
        {QStringLiteral("assets/watch_side_view.png"), paintWatchSideView},
        {QStringLiteral("assets/back_icon.png"), paintBackIcon},
    };
    // The lambdas hold a reference to the figure, so the entries of alienFigures() must outlive
    // the returned list.
    for (const AlienFigure& alien : alienFigures()) {
        const QString stem = QStringLiteral("assets/") + QLatin1String(alien.name);
        recipes.push_back({stem + QStringLiteral("_border.png"),
                           [&alien] { return paintFigureOutline(alien.geometry()); }});
        recipes.push_back({stem + QStringLiteral("_glow.png"),
                           [&alien] { return paintFigureGlow(alien.geometry()); }});
    }
    for (const int size : kApplicationIconSizes) {
        recipes.push_back({QStringLiteral("assets/icons/zephron_%1.png").arg(size),
                           [size] { return paintApplicationIcon(size); }});
    }
    for (int number = 0; number < kPortraitCount; ++number) {
        recipes.push_back({QStringLiteral("assets/alien%1.png").arg(number),
                           [number] { return paintPortrait(number); }});
    }
    return recipes;
}

QString writeAllPictures(const QString& outDir) {
    const std::vector<PictureRecipe> recipes = allPictures();
    // The pictures are independent: a few workers paint them side by side.
    std::atomic<std::size_t> next{0};
    std::mutex failureGuard;
    QString failure;
    auto work = [&] {
        for (std::size_t i = next++; i < recipes.size(); i = next++) {
            const QString file = QDir(outDir).filePath(recipes[i].path);
            if (!writePicture(recipes[i].paint(), file)) {
                // Workers can fail at the same time; the last to take the lock leaves the path
                // that is reported.
                const std::scoped_lock lock(failureGuard);
                failure = file;
            }
        }
    };
    // hardware_concurrency() may return 0, which is lifted to 1. The calling thread is a worker
    // too: with 8 cores the limit is 4, so three threads start and work() runs here as the fourth.
    const unsigned workerCount = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> workers;
    for (unsigned i = 1; i < workerCount; ++i) workers.emplace_back(work);
    work();
    // Destroying the jthreads joins them, so no worker can still touch `failure` when it is
    // returned.
    workers.clear();
    return failure;
}

}  // namespace artgen
