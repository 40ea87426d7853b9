/*
 * Paints the rows straight from a name callback and a hovered index, without a widget per tag.
 * showTags replaces both along with the row count, and showHovered moves only the highlight.
 * Painting and the accessible text both go through look(), which fetches a row's name when it is
 * needed, so the callback must stay usable as long as the rows are shown.
 */
#include "features/home/ui/tag_list.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>

#include "constants.h"
#include "text_styles.h"
#include "uikit/clip_bottom.h"
#include "uikit/one_line_text.h"
#include "uikit/text_direction.h"

namespace zephron {
namespace {

constexpr int kTextSize = 15;
constexpr int kHoveredWeight = 800;
constexpr int kRestingWeight = 500;
constexpr qreal kOutlineWidth = 1;
constexpr qreal kOutlineCornerRadius = 15;
constexpr int kTextIndent = 12;

const QFont& rowFont(bool hovered) {
    static const QFont hoveredFont = textFont(TextFamily::Amiko, kTextSize, kHoveredWeight);
    static const QFont restingFont = textFont(TextFamily::Amiko, kTextSize, kRestingWeight);
    return hovered ? hoveredFont : restingFont;
}

// The visible part of a row's outline: the outline box's border, which lies inside the box, cut
// by ClipBottom to the wedge along the bottom edge. All rows share one size, so the last path is
// kept.
const QPainterPath& wedgeFor(QSize size) {
    // A default QSize is invalid (-1 by -1), so the first row with a real size builds the path.
    // The cache is shared by all lists and unguarded, which suits painting on the GUI thread.
    static QSize lastSize;
    static QPainterPath lastWedge;
    if (size == lastSize) return lastWedge;
    // The stroke is centred on the path, so moving the path in by half the width, 0.5, keeps the
    // whole 1-wide border inside the box; the radius shrinks equally, to 14.5.
    const qreal inset = kOutlineWidth / 2;
    const QPainterPath outline =
        roundedRectPath(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset),
                        {.bottomLeft = kOutlineCornerRadius - inset});
    QPainterPathStroker stroker;
    stroker.setWidth(kOutlineWidth);
    lastWedge = stroker.createStroke(outline).intersected(ClipBottom().clip(QSizeF(size)));
    lastSize = size;
    return lastWedge;
}

}  // namespace

TagList::TagList(QWidget* parent) : PaintedRowList(parent) { setAccessibleName("Tags"); }

void TagList::showTags(int count, NameAt nameAt, std::optional<int> hovered) {
    nameAt_ = std::move(nameAt);
    hovered_ = hovered;
    setRows(count, kRowHeight);
}

void TagList::showHovered(std::optional<int> hovered) {
    const std::optional<int> wasHovered = std::exchange(hovered_, hovered);
    if (hovered == wasHovered) return;
    // The old index may lie past the end if the list has shrunk, hence the check against the row
    // count.
    if (wasHovered && *wasHovered < rowCount()) update(rowRect(*wasHovered));
    if (hovered && *hovered < rowCount()) {
        update(rowRect(*hovered));
        // Announced only for a row that gains the highlight; losing it just repaints.
        accessibleHighlightChanged(*hovered);
    }
}

TagRowLook TagList::look(int index) const {
    const bool hovered = hovered_ == index;
    return {oneLine(nameAt_(index)), hovered, hovered ? bright_green : green,
            hovered ? kHoveredWeight : kRestingWeight};
}

QRect TagList::rowRect(int index) const {
    // Row 3 starts at y = 129; a list 600 wide still gets rows 400 wide.
    return {0, index * kRowHeight, std::min(kMaxRowWidth, width()), kRowHeight};
}

void TagList::paintRow(QPainter& painter, int index, const QRect& row) {
    const TagRowLook shown = look(index);
    // The cached path starts at the origin, so it is moved to the row here.
    painter.fillPath(wedgeFor(row.size()).translated(row.topLeft()), green);
    painter.setFont(rowFont(shown.hovered));
    painter.setPen(shown.textColour);
    const QRect text = row.adjusted(kTextIndent, 0, -kTextIndent, 0);
    // The metrics come from the painter's current font, so the font must be set before this; a
    // 400-wide row leaves 376 for the name.
    drawInItsDirection(painter, text, Qt::AlignLeft | Qt::AlignVCenter,
                       painter.fontMetrics().elidedText(shown.name, Qt::ElideRight, text.width()));
}

}  // namespace zephron
