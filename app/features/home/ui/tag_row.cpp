/*
 * Shows one tag name as a widget of its own, caching what painting needs. showTag stores the name
 * and look, while a resize rebuilds the wedge; both cut the name again, since it depends on the
 * font weight and the width. Pointer events are only passed on as signals: the hovered look does
 * not change until someone calls showTag.
 */
#include "features/home/ui/tag_row.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPathStroker>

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
    // Each font is built once, on first use, and shared by all rows.
    static const QFont hoveredFont = textFont(TextFamily::Amiko, kTextSize, kHoveredWeight);
    static const QFont restingFont = textFont(TextFamily::Amiko, kTextSize, kRestingWeight);
    return hovered ? hoveredFont : restingFont;
}

}  // namespace

TagRow::TagRow(QWidget* parent) : QWidget(parent) {}

void TagRow::showTag(const QString& name, bool hovered) {
    // An unchanged name and look skips both the measuring and the repaint.
    if (name == name_ && hovered == hovered_) return;
    name_ = name;
    hovered_ = hovered;
    // Needed even when only the hover changed, because weight 800 can take more room than 500 and
    // cut the name sooner.
    elideName();
    update();
}

void TagRow::elideName() {
    // The indent is taken off both sides to match the rectangle in paintEvent: a row 400 wide
    // leaves 376.
    elided_ = QFontMetrics(rowFont(hovered_))
                  .elidedText(name_, Qt::ElideRight, width() - 2 * kTextIndent);
}

QColor TagRow::textColour() const { return hovered_ ? bright_green : green; }

int TagRow::textWeight() const { return hovered_ ? kHoveredWeight : kRestingWeight; }

void TagRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The outline box's border lies inside the box; only its part inside the bottom wedge shows.
    const qreal inset = kOutlineWidth / 2;
    const QPainterPath outline = roundedRectPath(
        QRectF(rect()).adjusted(inset, inset, -inset, -inset),
        {.bottomLeft = kOutlineCornerRadius - inset});
    QPainterPathStroker stroker;
    stroker.setWidth(kOutlineWidth);
    // The wedge depends only on the size, so changing the name or the hover leaves it alone.
    wedge_ = stroker.createStroke(outline).intersected(ClipBottom().clip(QSizeF(size())));
    elideName();
}

void TagRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(wedge_, green);
    painter.setFont(rowFont(hovered_));
    painter.setPen(textColour());
    painter.drawText(rect().adjusted(kTextIndent, 0, -kTextIndent, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, elided_);
}

void TagRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The signal carries no row, so a receiver must know which one sent it.
    emit pointerEntered();
}

void TagRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

}  // namespace zephron
