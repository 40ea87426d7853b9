/*
 * Paints one month of days in a single widget and handles mouse, keyboard and assistive input for
 * it. The selected day is the only state that changes after construction, and the month shown
 * follows from it. Every change of day goes through select(), which keeps it in range, informs
 * assistive technology, repaints and signals. Painting, hit testing and the accessible rows all
 * take their places from dayRect(), so they cannot drift apart.
 */
#include "features/tags/ui/month_grid.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "features/tags/ui/picker_theme.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"
#include "uikit/input_guard.h"

namespace zephron {
namespace {

constexpr int kWeekdayRowHeight = 22;
// Six rows hold the longest case: a 31-day month that starts on a Sunday leaves 6 slots empty and
// needs 37, more than the 35 of five rows.
constexpr int kWeeks = 6;
constexpr int kDayTextSize = 13;
constexpr qreal kDayDiscRadius = 13;

// 0 for Monday … 6 for Sunday.
int weekdayColumn(QDate date) { return date.dayOfWeek() - 1; }

}  // namespace

// std::clamp needs `first` to be no later than `last`; callers must keep to that order.
MonthGrid::MonthGrid(QDate first, QDate last, QDate selected, QWidget* parent)
    : QWidget(parent), first_(first), last_(last), selected_(std::clamp(selected, first, last)) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Days"));
    setFont(textFont(TextFamily::Default, kDayTextSize));
}

// A date that clamps to the current day ends here without a signal, as with Left on the first day
// that can be picked. The new day is stored before anything is told of it, because the accessible
// rows are worked out from selected_.
void MonthGrid::select(QDate date) {
    date = std::clamp(date, first_, last_);
    if (date == selected_) return;
    const bool otherMonth = date.month() != selected_.month() || date.year() != selected_.year();
    selected_ = date;
    // Another month has other row texts and perhaps another row count, so the rows are renewed
    // before the highlight is set on one of them.
    if (otherMonth) accessibleRowsChanged();
    accessibleHighlightChanged(date.day() - 1);
    update();
    emit selectionChanged(date);
}

QSizeF MonthGrid::cellSize() const {
    // Divides as floating point, so that leftover pixels spread over the cells. A grid of 308 ×
    // 196 has cells of 44 × 29, room for a disc 26 across.
    return {width() / 7.0, (height() - kWeekdayRowHeight) / double(kWeeks)};
}

QRect MonthGrid::dayRect(QDate date) const {
    if (date.month() != selected_.month() || date.year() != selected_.year()) return {};
    const QDate firstOfMonth(date.year(), date.month(), 1);
    // Counts cells from the Monday of the first row. August 2025 starts on a Friday, column 4, so
    // the 15th has slot 4 + 14 = 18: row 2, column 4.
    const int slot = weekdayColumn(firstOfMonth) + date.day() - 1;
    const QSizeF cell = cellSize();
    return QRectF(
               QPointF((slot % 7) * cell.width(), kWeekdayRowHeight + (slot / 7) * cell.height()),
               cell)
        .toAlignedRect();
}

// Rows count from 0 and days from 1; a row beyond the month's end gives an invalid date.
QDate MonthGrid::dayOfRow(int row) const {
    return QDate(selected_.year(), selected_.month(), row + 1);
}

int MonthGrid::accessibleRowCount() const { return selected_.daysInMonth(); }

QString MonthGrid::accessibleRowText(int row) const {
    const QDate day = dayOfRow(row);
    QString text = QLocale(QLocale::English).toString(day, QStringLiteral("dddd d MMMM yyyy"));
    if (!isSelectable(day)) text += QStringLiteral(", unavailable");
    return text;
}

QRect MonthGrid::accessibleRowRect(int row) const { return dayRect(dayOfRow(row)); }

bool MonthGrid::accessibleRowHighlighted(int row) const { return dayOfRow(row) == selected_; }

void MonthGrid::pressAccessibleRow(int row) {
    // A day out of range is ignored here, not passed on: select() would clamp it and move the
    // selection to a day nobody pressed.
    if (row >= 0 && row < accessibleRowCount() && isSelectable(dayOfRow(row))) {
        select(dayOfRow(row));
    }
}

void MonthGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QSizeF cell = cellSize();
    static const char* const kInitials[] = {"M", "T", "W", "T", "F", "S", "S"};
    painter.setPen(picker_theme::onSurface);
    for (int column = 0; column < 7; ++column) {
        painter.drawText(QRectF(column * cell.width(), 0, cell.width(), kWeekdayRowHeight),
                         Qt::AlignCenter, QString::fromLatin1(kInitials[column]));
    }
    // The first day that can be picked is today.
    const QDate today = first_;
    for (int day = 1; day <= selected_.daysInMonth(); ++day) {
        const QDate date(selected_.year(), selected_.month(), day);
        const QRectF box = dayRect(date);
        const QPointF centre = box.center();
        QColor ink = isSelectable(date) ? picker_theme::onSurface : picker_theme::disabled;
        // Being selected wins over being today: today shows its ring only while another day has
        // the disc.
        if (date == selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(picker_theme::primary);
            painter.drawEllipse(centre, kDayDiscRadius, kDayDiscRadius);
            ink = picker_theme::onPrimary;
        } else if (date == today) {
            painter.setPen(QPen(picker_theme::primary, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, kDayDiscRadius, kDayDiscRadius);
        }
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, QString::number(day));
    }
    if (showsFocus(*this)) {
        const QRectF box = dayRect(selected_);
        const QPointF centre = box.center();
        // A ring 3 pixels outside the disc: a square of 2 × 13 + 6 = 32 with a corner radius of
        // 16, which makes a circle.
        paintFocusOutline(painter,
                          QRectF(centre.x() - kDayDiscRadius - 3, centre.y() - kDayDiscRadius - 3,
                                 2 * kDayDiscRadius + 6, 2 * kDayDiscRadius + 6),
                          kDayDiscRadius + 3);
    }
}

void MonthGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int day = 1; day <= selected_.daysInMonth(); ++day) {
        const QDate date(selected_.year(), selected_.month(), day);
        // Cell rectangles are rounded outwards and may share an edge pixel; the earlier day then
        // gets the click.
        if (dayRect(date).contains(event->position().toPoint())) {
            if (isSelectable(date)) select(date);
            return;
        }
    }
}

void MonthGrid::keyPressEvent(QKeyEvent* event) {
    // The steps may leave the month or the range, since select() clamps them: with 8 May as the
    // first day, Up from 10 May goes to 8 May. Page Down from 31 January goes to the end of
    // February.
    const QDate at = selected_;
    switch (event->key()) {
        case Qt::Key_Left:
            select(at.addDays(-1));
            break;
        case Qt::Key_Right:
            select(at.addDays(1));
            break;
        case Qt::Key_Up:
            select(at.addDays(-7));
            break;
        case Qt::Key_Down:
            select(at.addDays(7));
            break;
        case Qt::Key_PageUp:
            select(at.addMonths(-1));
            break;
        case Qt::Key_PageDown:
            select(at.addMonths(1));
            break;
        case Qt::Key_Home:
            select(QDate(at.year(), at.month(), 1));
            break;
        case Qt::Key_End:
            select(QDate(at.year(), at.month(), at.daysInMonth()));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter that is merely held down must not answer, so repeats are swallowed here.
            if (!inputGuard().isKeyRepeat(*event)) emit activated();
            break;
        default:
            // Leaves keys the grid does not use, such as Escape, to travel on to the parents.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

}  // namespace zephron
