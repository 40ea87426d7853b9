/*
 * Turns records' texts into one-line rows and paints each as a tile with its text over its time.
 * The base class is told the number of rows and their pitch, and asks back for the rectangle, the
 * painting and the accessible text of a row by its index. One splash serves the whole list, tied
 * to the row pressed last.
 */
#include "features/managespace/ui/record_list.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "constants.h"
#include "features/managespace/ui/tile.h"
#include "text_styles.h"
#include "uikit/one_line_text.h"
#include "uikit/text_direction.h"

namespace zephron {
namespace {

// The time text's baseline, from the tile's top: its digits end clear of the tile's bottom line.
constexpr int kTimeBaseline = kTileSize.height() - 4;

// Built on first use and then shared by all lists, so painting a row does not make a font.
const QFont& textFontOfRows() {
    static const QFont font = textFont(TextFamily::Amiko, RecordList::kTextSize);
    return font;
}

const QFont& timeFontOfRows() {
    static const QFont font = textFont(TextFamily::Amiko, RecordList::kTimeSize);
    return font;
}

}  // namespace

RecordList::RecordList(const QString& name, QWidget* parent)
    : PaintedRowList(parent), splash_(*this) {
    setAccessibleName(name);
}

void RecordList::showRows(std::vector<RecordRow> rows) {
    // Line breaks go before the comparison below, because the stored rows went through the same
    // step; raw text would look changed each time.
    for (RecordRow& row : rows) row.text = oneLine(std::move(row.text));
    ++builds_;
    const bool sameRows = rows == rows_;
    rows_ = std::move(rows);
    if (!sameRows) setRows(static_cast<int>(rows_.size()), kRowPitch);
    updateGeometry();
}

QSize RecordList::sizeHint() const { return {kTileSize.width(), rowCount() * kRowPitch}; }

// Row 2 starts at 80 and is 30 high, which leaves 10 of the pitch of 40 as the gap.
QRect RecordList::rowRect(int index) const { return {QPoint(0, index * kRowPitch), kTileSize}; }

QString RecordList::shownText(int index) const {
    return QFontMetrics(textFontOfRows())
        .elidedText(row(index).text, Qt::ElideRight, kTextBox.width());
}

QString RecordList::accessibleRowText(int index) const {
    // Uses the whole text, not the one cut with an ellipsis, so nothing is lost to assistive
    // technology.
    return row(index).text + QLatin1Char(' ') + row(index).time;
}

void RecordList::paintRow(QPainter& painter, int index, const QRect& tile) {
    paintTile(painter, tile);
    painter.setClipRect(tile);
    if (splashRow_ == index) {
        QPainterPath shape;
        shape.addRect(tile);
        splash_.paint(painter, shape);
    }
    painter.setPen(green);
    const QRect textBox(tile.topLeft() + QPoint(kTileIndent, 0), kTextBox);
    painter.setFont(textFontOfRows());
    drawInItsDirection(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter, shownText(index));
    painter.setFont(timeFontOfRows());
    painter.drawText(QPointF(textBox.left(), tile.top() + kTimeBaseline), row(index).time);
}

void RecordList::pressStarted(int row, int, QPointF from) {
    // A press on another row takes the splash away from the earlier one. The row is set before the
    // start, so the splash is painted on the right tile.
    splashRow_ = row;
    splash_.start(from, rowRect(row));
}

}  // namespace zephron
