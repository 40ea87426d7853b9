#include "features/home/ui/tag_list.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>

#include "constants.h"
#include "features/home/ui/home_clippers.h"
#include "text_styles.h"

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
    static QSize lastSize;
    static QPainterPath lastWedge;
    if (size == lastSize) return lastWedge;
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

TagList::TagList(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TagList::showTags(const std::vector<QString>& names, std::optional<int> hovered) {
    if (names != names_) {
        names_ = names;
        hovered_ = hovered;
        update();
        return;
    }
    if (hovered == hovered_) return;
    if (hovered_) update(rowRect(*hovered_));
    if (hovered) update(rowRect(*hovered));
    hovered_ = hovered;
}

TagRowLook TagList::look(int index) const {
    const bool hovered = hovered_ == index;
    return {names_[static_cast<std::size_t>(index)], hovered, hovered ? bright_green : green,
            hovered ? kHoveredWeight : kRestingWeight};
}

QRect TagList::rowRect(int index) const {
    return {0, index * kRowHeight, std::min(kMaxRowWidth, width()), kRowHeight};
}

std::optional<int> TagList::rowAt(QPointF position) const {
    if (position.x() < 0 || position.y() < 0) return std::nullopt;
    const int index = static_cast<int>(position.y()) / kRowHeight;
    if (index >= rowCount() || !rowRect(index).contains(position.toPoint())) return std::nullopt;
    return index;
}

void TagList::pointerAt(std::optional<int> row) {
    if (row == pointerRow_) return;
    const bool wasOnRow = pointerRow_.has_value();
    pointerRow_ = row;
    if (wasOnRow) emit rowLeft();
    if (row) emit rowEntered(*row);
}

void TagList::mouseMoveEvent(QMouseEvent* event) {
    pointerAt(rowAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void TagList::enterEvent(QEnterEvent* event) {
    pointerAt(rowAt(event->position()));
    QWidget::enterEvent(event);
}

void TagList::leaveEvent(QEvent* event) {
    pointerAt(std::nullopt);
    QWidget::leaveEvent(event);
}

void TagList::paintEvent(QPaintEvent* event) {
    if (names_.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last = std::min(rowCount() - 1, event->rect().bottom() / kRowHeight);
    for (int i = first; i <= last; ++i) {
        const QRect row = rowRect(i);
        const TagRowLook shown = look(i);
        painter.fillPath(wedgeFor(row.size()).translated(row.topLeft()), green);
        painter.setFont(rowFont(shown.hovered));
        painter.setPen(shown.textColour);
        const QRect text = row.adjusted(kTextIndent, 0, -kTextIndent, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(shown.name, Qt::ElideRight, text.width()));
    }
}

}  // namespace zephron
