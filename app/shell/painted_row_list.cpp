/*
 * Rows of equal height are painted by one widget, so a row is found by dividing a y position by
 * the row height. Pointer, scrolling and keyboard all change the one current row through moveTo(),
 * which reports the change with rowLeft() and rowEntered(). Clicks, keys and accessible presses
 * all end in rowPressed(). Inside a scroll area, key moves also scroll the row into view.
 */
#include "shell/painted_row_list.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "shell/focus_outline.h"

namespace zephron {
namespace {

// The scroll area showing `list`, if any: the list is its viewport's child.
QScrollArea* scrollAreaOf(QWidget* list) {
    QWidget* viewport = list->parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

}  // namespace

PaintedRowList::PaintedRowList(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QRect PaintedRowList::rowRect(int index) const {
    return {0, index * rowHeight_, width(), rowHeight_};
}

void PaintedRowList::setRows(int count, int rowHeight) {
    rowCount_ = count;
    // At least 1, because rowAt(), paintEvent() and rowsPerPage() divide by it.
    rowHeight_ = std::max(1, rowHeight);
    // When the list shrinks past the current row, that row is left, with rowLeft() sent after the
    // new count is in place.
    if (currentRow_ && *currentRow_ >= rowCount_) moveTo(std::nullopt);
    accessibleRowsChanged();
    update();
}

std::optional<int> PaintedRowList::rowAt(QPointF position) const {
    // Tested before the conversion to int, which would turn -0.5 into 0 and so into the first row.
    if (position.x() < 0 || position.y() < 0) return std::nullopt;
    // With rows 40 high, y = 95 gives row 2.
    const int index = static_cast<int>(position.y()) / rowHeight_;
    if (index >= rowCount_ || !rowRect(index).contains(position.toPoint())) return std::nullopt;
    return index;
}

void PaintedRowList::moveTo(std::optional<int> row) {
    if (row == currentRow_) return;
    const bool wasOnRow = currentRow_.has_value();
    // Set before the signals, so that their receivers already see the new row; the old row's
    // leaving is told before the new one's entering.
    currentRow_ = row;
    if (hasFocus()) update();
    if (wasOnRow) emit rowLeft();
    if (row) emit rowEntered(*row);
}

void PaintedRowList::pressAccessibleRow(int row) {
    if (row >= 0 && row < rowCount_) emit rowPressed(row);
}

void PaintedRowList::paintEvent(QPaintEvent* event) {
    if (rowCount_ == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only rows touching the area to repaint are painted: with rows 40 high, an area from y 50 to
    // 129 takes rows 1 to 3.
    const int first = std::max(0, event->rect().top() / rowHeight_);
    const int last = std::min(rowCount_ - 1, event->rect().bottom() / rowHeight_);
    for (int i = first; i <= last; ++i) {
        // Keeps a pen, clip or transform set by one row from reaching the next.
        painter.save();
        paintRow(painter, i, rowRect(i));
        painter.restore();
    }
    // Drawn after the rows, which would otherwise cover it.
    if (showsFocus(*this) && currentRow_) paintFocusOutline(painter, rowRect(*currentRow_));
}

void PaintedRowList::mouseMoveEvent(QMouseEvent* event) {
    moveTo(rowAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void PaintedRowList::mousePressEvent(QMouseEvent* event) {
    pressedRow_ = event->button() == Qt::LeftButton ? rowAt(event->position()) : std::nullopt;
    event->accept();
}

void PaintedRowList::mouseReleaseEvent(QMouseEvent* event) {
    // Taken and cleared in one step, so that each press counts for one release at most, wherever
    // that release lands.
    const std::optional<int> pressed = std::exchange(pressedRow_, std::nullopt);
    event->accept();
    // A click is a press and a release on the same row.
    if (event->button() == Qt::LeftButton && pressed && pressed == rowAt(event->position())) {
        emit rowPressed(*pressed);
    }
}

void PaintedRowList::enterEvent(QEnterEvent* event) {
    moveTo(rowAt(event->position()));
    QWidget::enterEvent(event);
}

void PaintedRowList::leaveEvent(QEvent* event) {
    moveTo(std::nullopt);
    QWidget::leaveEvent(event);
}

void PaintedRowList::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Scrolling moves the list under a pointer that stands still: the row under it changes.
    if (underMouse()) moveTo(rowAt(mapFromGlobal(QCursor::pos())));
}

int PaintedRowList::rowsPerPage() const {
    const QScrollArea* area = scrollAreaOf(const_cast<PaintedRowList*>(this));
    // Inside a scroll area the list's own height covers all its rows, so the viewport's height is
    // what makes a page.
    const int visible = area ? area->viewport()->height() : height();
    return std::max(1, visible / rowHeight_);
}

void PaintedRowList::moveByKey(int row) {
    if (rowCount_ == 0) return;
    row = std::clamp(row, 0, rowCount_ - 1);
    // Scrolling comes before moveTo(): it moves the list, and moveEvent() may then make the row
    // under the pointer current. In the other order that row would replace the one the key chose.
    if (QScrollArea* area = scrollAreaOf(this)) {
        const QRect shown = rowRect(row);
        // Half a row of margin around the centre brings in the whole row: row 5 at height 40 has
        // its centre at 219, and 20 either way spans 199 to 239.
        area->ensureVisible(shown.center().x(), shown.center().y(), 0, rowHeight_ / 2);
    }
    moveTo(row);
}

void PaintedRowList::keyPressEvent(QKeyEvent* event) {
    // With no current row, -1 makes Down start at row 0.
    const int current = currentRow_.value_or(-1);
    switch (event->key()) {
        case Qt::Key_Down:
            moveByKey(current + 1);
            break;
        case Qt::Key_Up:
            // With no current row, Up starts from the last one.
            moveByKey(currentRow_ ? current - 1 : rowCount_ - 1);
            break;
        case Qt::Key_Home:
            moveByKey(0);
            break;
        case Qt::Key_End:
            moveByKey(rowCount_ - 1);
            break;
        case Qt::Key_PageDown:
            // No current row counts as row 0 here, so a page of 8 leads to row 8; moveByKey()
            // holds the result within the list.
            moveByKey(std::max(current, 0) + rowsPerPage());
            break;
        case Qt::Key_PageUp:
            moveByKey(current - rowsPerPage());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentRow_) emit rowPressed(*currentRow_);
            break;
        default:
            QWidget::keyPressEvent(event);
            // Returns before accept(), leaving the base class's answer standing, so that unused
            // keys can go on to the parent.
            return;
    }
    event->accept();
}

void PaintedRowList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The keyboard's row stops standing out once the list loses it, unless the pointer is on it.
    if (!underMouse()) moveTo(std::nullopt);
    // moveTo() repaints only while the list has focus, so the outline is cleared from here.
    update();
}

}  // namespace zephron
