#pragma once
// A column of rows painted by one widget, so that a long list costs no more to show than a short
// one: only rows in view are painted. Rows are equal (setRows) or each as high as it needs
// (setRowPitches). The list follows the pointer row by row (also when the list scrolls under a
// pointer standing still), takes clicks, and can be driven from the keyboard: Up, Down, Home,
// End, Page Up and Page Down move over the rows as the pointer would, scrolling the row into view,
// and Enter and Space press the current row (a key held down presses once). Assistive technology
// sees one row each.
//
// A row may hold several pressable parts (the buttons of a task entry): a click presses the part
// it went down and came up on, the keyboard the part keyboardPart() names. Rows of one part are
// pressed anywhere on them.
//
// An empty list takes no keyboard focus: Tab passes it by.
//
// A subclass paints the rows and names them; it calls setRows() or setRowPitches() whenever their
// number, heights or texts change, and update() when only their look does. Nothing is reported
// while the list's window hides or closes.
//
// A click presses a part only when the input guard admits its press (uikit/input_guard.h): the
// rows set again since the first click of a series, or just before under a pointer standing
// still, are not what the user aimed at.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "uikit/accessibility.h"
#include "uikit/input_guard.h"

namespace zephron {

class PaintedRowList : public QWidget, public PaintedRows {
    Q_OBJECT
  public:
    explicit PaintedRowList(QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(tops_.size()) - 1; }
    // Where the row starts, from the top of the list, and how far below it the next one starts.
    int rowTop(int index) const { return tops_[static_cast<std::size_t>(index)]; }
    int rowPitch(int index) const { return rowTop(index + 1) - rowTop(index); }
    // The height of all the rows together.
    int rowsHeight() const { return tops_.back(); }
    // The row's place in this widget, where it is painted and takes the pointer: full width over
    // its pitch by default.
    virtual QRect rowRect(int index) const;
    // The row whose place holds `position`, if any.
    std::optional<int> rowAt(QPointF position) const;
    // The last row that starts at or above `y` (0 above the first), and the first that starts at
    // or below it (rowCount() below the last).
    int rowStartingAtOrAbove(int y) const;
    int rowStartingAtOrBelow(int y) const;
    // The row under the pointer, or reached with the keyboard, as last reported.
    std::optional<int> currentRow() const { return currentRow_; }

    int accessibleRowCount() const override { return rowCount(); }
    QRect accessibleRowRect(int row) const override { return rowRect(row); }
    void pressAccessibleRow(int row) override;

  signals:
    // The pointer (or the keyboard) moved onto the row at `index`.
    void rowEntered(int index);
    // It left the row it was on.
    void rowLeft();
    // The row at `index` was clicked, or pressed with Enter, Space or its accessible action.
    void rowPressed(int index);

  protected:
    // `count` rows, `pitch` apart.
    void setRows(int count, int pitch);
    // One row per pitch, in order, each starting where the one before it ends.
    void setRowPitches(const std::vector<int>& pitches);
    // Only the keyboard moves the current row; the pointer leaves it where it is. Rows of several
    // parts use this, so that a key presses what the keyboard chose.
    void setCurrentRowFollowsPointer(bool follows) { followsPointer_ = follows; }
    // Makes `row` (clamped to the rows) the current row, as a key would, scrolling it into view.
    void moveCurrentRowTo(int row);

    virtual void paintRow(QPainter& painter, int index, const QRect& rect) = 0;
    // The keyboard focus on the current row: an outline around its place by default.
    virtual void paintFocus(QPainter& painter, int row);
    // The part of `row` that a press at `position` on it presses: the whole row (part 0) by
    // default; none where a row of several parts has none.
    virtual std::optional<int> partAt(int row, QPointF position) const;
    // The part Enter and Space press on the current row; none when negative.
    virtual int keyboardPart() const { return 0; }
    // A press of `part` of `row` begins, at `from`: where the pointer went down, or the row's
    // centre for a key. Nothing by default; a subclass shows an ink splash.
    virtual void pressStarted(int row, int part, QPointF from);
    // `part` of `row` was pressed. Emits rowPressed() by default.
    virtual void partPressed(int row, int part);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    struct Press {
        int row;
        int part;
        friend bool operator==(const Press&, const Press&) = default;
    };

    std::optional<Press> pressAt(QPointF position) const;
    void moveTo(std::optional<int> row);
    // How high a page is: the height of the scroll area's view the list is shown in.
    int pageHeight() const;
    void scrollIntoView(int row);
    // The rows were set again.
    void rowsChanged();

    // Row i spans [tops_[i], tops_[i + 1]); one more entry than rows.
    std::vector<int> tops_{0};
    bool followsPointer_ = true;
    std::optional<int> currentRow_;
    std::optional<Press> pressed_;
    // Counts the times the rows were set: a row of one version is not the same row in another.
    std::uint64_t rowsVersion_ = 0;
    ChangesUnderPointer changes_;
};

}  // namespace zephron
