/*
 * Paints the outline common to all tiles and, on top of it, the add button's splash, label, plus
 * and focus outline. The outline's paths are made once at the origin and moved to each tile by the
 * painter, so a long list costs no new paths.
 */
#include "features/managespace/ui/tile.h"

#include <QPainter>
#include <QPainterPath>

#include "constants.h"
#include "text_styles.h"
#include "uikit/clip_bottom.h"
#include "uikit/focus_outline.h"
#include "uikit/paths.h"

namespace zephron {
namespace {

constexpr qreal kOutlineWidth = 1;
constexpr qreal kCornerRadius = 15;
constexpr int kLabelSize = 15;
constexpr qreal kPlusStroke = 2;
constexpr int kIconGap = 4;
// The plus fills this share of its icon box.
constexpr qreal kPlusShare = 0.6;

}  // namespace

void paintTile(QPainter& painter, const QRectF& tile) {
    // Every tile has one size: the clip and the outline are worked out once.
    static const QPainterPath clip = ClipBottom().clip(kTileSize);
    // A pen is centred on its path, so the path lies half a pen inside the tile: from 0.5 to 499.5
    // across, with a radius of 14.5. The stroke's outer edge then meets the tile's edge with the
    // full radius of 15.
    static const QPainterPath outline = roundedRectPath(
        QRectF(QPointF(), QSizeF(kTileSize))
            .adjusted(kOutlineWidth / 2, kOutlineWidth / 2, -kOutlineWidth / 2, -kOutlineWidth / 2),
        {.bottomLeft = kCornerRadius - kOutlineWidth / 2});
    // Save and restore keep the shift and the clip from the caller, who goes on painting in its
    // own coordinates.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(tile.topLeft());
    // Intersecting keeps a clip the caller has already set; replacing it could paint outside.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.strokePath(outline, QPen(green, kOutlineWidth));
    painter.restore();
}

AddTile::AddTile(const QString& label, QWidget* parent) : SplashButton(label, parent) {
    setFont(textFont(TextFamily::Amiko, kLabelSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AddTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    paintTile(painter, box);
    QPainterPath shape;
    shape.addRect(box);
    splash().paint(painter, shape);

    painter.setFont(font());
    painter.setPen(bright_green);
    const int labelWidth = painter.fontMetrics().horizontalAdvance(text());
    const QRect label(kTileIndent, 0, labelWidth, kIconSize);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text());
    // QRect::right() is one less than the true edge, hence the 1. A label 100 wide ends at 112,
    // the icon box starts at 116, and the plus is centred at 126, 10 with arms of 6.
    const QPointF plus = QRectF(label.right() + 1 + kIconGap, 0, kIconSize, kIconSize).center();
    const qreal arm = kIconSize * kPlusShare / 2;
    painter.setPen(QPen(bright_green, kPlusStroke));
    painter.drawLine(plus - QPointF(arm, 0), plus + QPointF(arm, 0));
    painter.drawLine(plus - QPointF(0, arm), plus + QPointF(0, arm));
    if (showsFocus(*this)) paintFocusOutline(painter, box);
}

}  // namespace zephron
