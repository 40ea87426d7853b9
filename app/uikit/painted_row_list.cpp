#include "uikit/painted_row_list.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "uikit/focus_outline.h"

namespace zephron {
namespace {

// The scroll area the list is shown in, directly or inside its content, if any.
QScrollArea* scrollAreaOf(const QWidget* list) {
    for (QWidget* ancestor = list->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (area && area->widget() && area->widget()->isAncestorOf(list)) return area;
    }
    return nullptr;
}

}  // namespace

PaintedRowList::PaintedRowList(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

QRect PaintedRowList::rowRect(int index) const {
    return {0, rowTop(index), width(), rowPitch(index)};
}

void PaintedRowList::setRows(int count, int pitch) {
    tops_.resize(static_cast<std::size_t>(std::max(0, count)) + 1);
    pitch = std::max(1, pitch);
    for (std::size_t i = 0; i < tops_.size(); ++i) tops_[i] = static_cast<int>(i) * pitch;
    // An empty list is no stop for Tab: there is nothing in it to reach.
    setFocusPolicy(rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (currentRow_ && *currentRow_ >= rowCount()) {
        // A row chosen by the pointer is gone with it; the keyboard's stays on the last row.
        moveTo(followsPointer_ || rowCount() == 0 ? std::nullopt : std::optional(rowCount() - 1));
    }
    rowsChanged();
}

void PaintedRowList::setRowPitches(const std::vector<int>& pitches) {
    tops_.resize(pitches.size() + 1);
    tops_[0] = 0;
    for (std::size_t i = 0; i < pitches.size(); ++i) tops_[i + 1] = tops_[i] + pitches[i];
    setFocusPolicy(rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (currentRow_ && *currentRow_ >= rowCount()) {
        moveTo(followsPointer_ || rowCount() == 0 ? std::nullopt : std::optional(rowCount() - 1));
    }
    rowsChanged();
}

void PaintedRowList::rowsChanged() {
    ++rowsVersion_;
    changes_.note(*this);
    accessibleRowsChanged();
    update();
}

int PaintedRowList::rowStartingAtOrAbove(int y) const {
    const auto after = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
    return std::max(0, static_cast<int>(after - tops_.begin()) - 1);
}

int PaintedRowList::rowStartingAtOrBelow(int y) const {
    return static_cast<int>(std::lower_bound(tops_.begin(), tops_.end() - 1, y) - tops_.begin());
}

std::optional<int> PaintedRowList::rowAt(QPointF position) const {
    if (position.x() < 0 || position.y() < 0 || rowCount() == 0) return std::nullopt;
    const int index = rowStartingAtOrAbove(static_cast<int>(position.y()));
    if (index >= rowCount() || !rowRect(index).contains(position.toPoint())) return std::nullopt;
    return index;
}

std::optional<int> PaintedRowList::partAt(int, QPointF) const { return 0; }

void PaintedRowList::pressStarted(int, int, QPointF) {}

void PaintedRowList::partPressed(int row, int) { emit rowPressed(row); }

std::optional<PaintedRowList::Press> PaintedRowList::pressAt(QPointF position) const {
    const std::optional<int> row = rowAt(position);
    if (!row) return std::nullopt;
    const std::optional<int> part = partAt(*row, position);
    if (!part) return std::nullopt;
    return Press{*row, *part};
}

void PaintedRowList::moveTo(std::optional<int> row) {
    if (row == currentRow_) return;
    const bool wasOnRow = currentRow_.has_value();
    currentRow_ = row;
    if (hasFocus()) update();
    // A window that hides or closes takes the pointer and the keyboard off its rows as it goes,
    // and whoever listens to them may be going too: a closing window reports nothing.
    if (window()->isHidden()) return;
    if (wasOnRow) emit rowLeft();
    if (row) emit rowEntered(*row);
}

void PaintedRowList::pressAccessibleRow(int row) {
    if (row >= 0 && row < rowCount()) partPressed(row, 0);
}

bool PaintedRowList::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* press = static_cast<QMouseEvent*>(event);
            PressTarget target = wholeControl(*this);
            target.rowsVersion = rowsVersion_;
            if (const std::optional<Press> at = pressAt(press->position())) {
                target.row = at->row;
                target.part = at->part;
            }
            if (!inputGuard().admitsPress(*press, target, changes_)) {
                pressed_.reset();
                press->accept();
                return true;
            }
            break;
        }
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            changes_.note(*this);
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void PaintedRowList::paintEvent(QPaintEvent* event) {
    if (rowCount() == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    for (int i = rowStartingAtOrAbove(area.top()); i < rowCount() && rowTop(i) <= area.bottom();
         ++i) {
        painter.save();
        paintRow(painter, i, rowRect(i));
        painter.restore();
    }
    if (showsFocus(*this) && currentRow_) paintFocus(painter, *currentRow_);
}

void PaintedRowList::paintFocus(QPainter& painter, int row) {
    paintFocusOutline(painter, rowRect(row));
}

void PaintedRowList::mouseMoveEvent(QMouseEvent* event) {
    if (followsPointer_) moveTo(rowAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void PaintedRowList::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? pressAt(event->position()) : std::nullopt;
    if (pressed_) pressStarted(pressed_->row, pressed_->part, event->position());
    event->accept();
}

void PaintedRowList::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<Press> pressed = std::exchange(pressed_, std::nullopt);
    event->accept();
    // A click is a press and a release on the same part of the same row.
    if (event->button() == Qt::LeftButton && pressed && pressed == pressAt(event->position())) {
        partPressed(pressed->row, pressed->part);
    }
}

void PaintedRowList::enterEvent(QEnterEvent* event) {
    if (followsPointer_) moveTo(rowAt(event->position()));
    QWidget::enterEvent(event);
}

void PaintedRowList::leaveEvent(QEvent* event) {
    if (followsPointer_) moveTo(std::nullopt);
    QWidget::leaveEvent(event);
}

void PaintedRowList::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Scrolling moves the list under a pointer that stands still: the row under it changes.
    if (followsPointer_ && underMouse()) moveTo(rowAt(mapFromGlobal(QCursor::pos())));
}

int PaintedRowList::pageHeight() const {
    const QScrollArea* area = scrollAreaOf(this);
    return area ? area->viewport()->height() : height();
}

void PaintedRowList::scrollIntoView(int row) {
    QScrollArea* area = scrollAreaOf(this);
    if (!area) return;
    const QRect shown(0, rowTop(row), width(), rowPitch(row));
    const QPoint centre = mapTo(area->widget(), shown.center());
    // Half the row on each side of its centre, rounded up, so that its last line shows too.
    area->ensureVisible(centre.x(), centre.y(), 0, (shown.height() + 1) / 2);
}

void PaintedRowList::moveCurrentRowTo(int row) {
    if (rowCount() == 0) return;
    row = std::clamp(row, 0, rowCount() - 1);
    scrollIntoView(row);
    // Moved onto the row it is on, the list still shows the keyboard where it is.
    if (row == currentRow_) update();
    moveTo(row);
}

void PaintedRowList::keyPressEvent(QKeyEvent* event) {
    const int current = currentRow_.value_or(-1);
    switch (event->key()) {
        case Qt::Key_Down:
            moveCurrentRowTo(current + 1);
            break;
        case Qt::Key_Up:
            moveCurrentRowTo(currentRow_ ? current - 1 : rowCount() - 1);
            break;
        case Qt::Key_Home:
            moveCurrentRowTo(0);
            break;
        case Qt::Key_End:
            moveCurrentRowTo(rowCount() - 1);
            break;
        case Qt::Key_PageDown:
            // The last row that starts within a page below the current one, at least one on.
            if (rowCount() == 0) break;
            moveCurrentRowTo(std::max(
                rowStartingAtOrAbove(rowTop(std::max(current, 0)) + pageHeight()), current + 1));
            break;
        case Qt::Key_PageUp:
            // The first row that starts within a page above the current one, at least one back.
            if (!currentRow_) {
                moveCurrentRowTo(0);
                break;
            }
            moveCurrentRowTo(
                std::min(rowStartingAtOrBelow(rowTop(current) - pageHeight()), current - 1));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentRow_ && keyboardPart() >= 0 && !inputGuard().isKeyRepeat(*event)) {
                const QRect row = rowRect(*currentRow_);
                pressStarted(*currentRow_, keyboardPart(), QRectF(row).center());
                partPressed(*currentRow_, keyboardPart());
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void PaintedRowList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The keyboard's row stops standing out once the list loses it, unless the pointer is on it.
    if (followsPointer_ && !underMouse()) moveTo(std::nullopt);
    update();
}

}  // namespace zephron
