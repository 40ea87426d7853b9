/*
 * Reads a generated folder back from disk and lays its pictures out in a labelled grid. The recipe
 * list supplies only paths and order here; nothing is painted afresh, so the sheet shows what the
 * files really hold. After the plain pictures come composed previews, one for each alien whose
 * parts all load. A file that does not load stays in the grid as a null image and is marked there.
 */
#include "contact_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <vector>

#include "alien_figures.h"
#include "asset_catalogue.h"
#include "theme_colours.h"

namespace artgen {
namespace {

constexpr int kColumns = 8;
constexpr int kCellWidth = 240;
constexpr int kCellHeight = 270;
constexpr int kPictureBox = 220;
constexpr double kPreviewFill = 0.6;
// The indicator's box and the part at its bottom that stays unfilled, in frame units.
constexpr double kUnfilledBottom = 45;

struct SheetEntry {
    QString label;
    QImage picture;
};

// The progress indicator's 350 × 420 area for a tag at 60 %: glow and watch behind, the outline,
// and the glowing picture revealed from below.
QImage indicatorPreview(const QImage& backGlow, const QImage& watch, const QImage& outline,
                        const QImage& glow) {
    // The watch box ends at 375 + 60 = 435, so its lowest 15 rows fall outside this 420-high
    // image.
    QImage preview(350, 420, QImage::Format_RGB32);
    preview.fill(Qt::black);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, 350, 400), backGlow);
    painter.drawImage(QRect(82, 375, 180, 60), watch);
    const QRectF figureBox(30, 0, kFigureFrame.width(), kFigureFrame.height());
    painter.drawImage(figureBox, outline);
    // For a frame of height H the revealed band runs from 0.4 H - 45 to H - 45: its height is 60 %
    // of the whole frame, and the unfilled strip only shifts it up.
    const double bandBottom = figureBox.bottom() - kUnfilledBottom;
    const double bandHeight = figureBox.height() * kPreviewFill;
    // The clip is set after the outline is drawn, so the outline shows whole and only the glow is
    // cut.
    painter.setClipRect(
        QRectF(figureBox.left(), bandBottom - bandHeight, figureBox.width(), bandHeight));
    painter.drawImage(figureBox, glow);
    return preview;
}

std::vector<SheetEntry> sheetEntries(const QString& dir) {
    std::vector<SheetEntry> entries;
    for (const PictureRecipe& recipe : allPictures()) {
        entries.push_back(
            {QFileInfo(recipe.path).fileName(), QImage(QDir(dir).filePath(recipe.path))});
    }
    const QImage backGlow(QDir(dir).filePath(QStringLiteral("assets/green_glow.png")));
    const QImage watch(QDir(dir).filePath(QStringLiteral("assets/watch_side_view.png")));
    for (const AlienFigure& alien : alienFigures()) {
        const QString stem =
            QDir(dir).filePath(QStringLiteral("assets/") + QLatin1String(alien.name));
        const QImage outline(stem + QStringLiteral("_border.png"));
        const QImage glow(stem + QStringLiteral("_glow.png"));
        // A preview needs all four pictures. Leaving it out loses no information, since a missing
        // file already has its own marked cell.
        if (outline.isNull() || glow.isNull() || backGlow.isNull() || watch.isNull()) continue;
        entries.push_back(
            {QStringLiteral("%1 at %2%").arg(QLatin1String(alien.name)).arg(kPreviewFill * 100),
             indicatorPreview(backGlow, watch, outline, glow)});
    }
    return entries;
}

}  // namespace

QImage contactSheet(const QString& dir) {
    const std::vector<SheetEntry> entries = sheetEntries(dir);
    // Rounds up so that a part-filled last row gets its space: 9 entries give (9 + 7) / 8 = 2
    // rows.
    const int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
    sheet.fill(QColor::fromRgb(0x0B0D0B));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries fill row by row: entry 10 lands in column 2 of row 1, at (480, 270).
        const QPoint cell(static_cast<int>(i % kColumns) * kCellWidth,
                          static_cast<int>(i / kColumns) * kCellHeight);
        const QRect box(cell + QPoint((kCellWidth - kPictureBox) / 2, 10),
                        QSize(kPictureBox, kPictureBox));
        painter.fillRect(box, QColor::fromRgb(0x000000));
        const SheetEntry& entry = entries[i];
        if (entry.picture.isNull()) {
            painter.setPen(Qt::red);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("missing"));
        } else {
            // Small pictures are enlarged as well as large ones reduced: a 16-pixel icon fills the
            // 220 box, while the 1920 × 1080 background becomes 220 wide and 123 high.
            QSize fitted = entry.picture.size().scaled(box.size(), Qt::KeepAspectRatio);
            painter.drawImage(
                QRect(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted),
                entry.picture);
        }
        painter.setPen(bright_green());
        // QRect::bottom() is top + height - 1, so the label starts 235 below the cell's top and
        // ends within its 270.
        painter.drawText(QRect(cell.x(), box.bottom() + 6, kCellWidth, 24), Qt::AlignCenter,
                         entry.label);
    }
    return sheet;
}

}  // namespace artgen
