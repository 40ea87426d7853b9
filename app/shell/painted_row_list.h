#pragma once
// A column of equal-height rows painted by one widget, so that a long list costs no more to show
// than a short one: only rows in view are painted. It follows the pointer row by row (also when
// the list scrolls under a pointer standing still), takes clicks, and can be driven from the
// keyboard: Up, Down, Home, End, Page Up and Page Down move over the rows as the pointer would,
// Enter and Space press the current row. Assistive technology sees one row each.
//
// A subclass paints the rows and names them; it calls setRows() whenever their number, height or
// texts change, and update() when only their look does.

#include <QWidget>
#include <optional>

#include "shell/accessibility.h"

namespace zephron {

class PaintedRowList : public QWidget, public PaintedRows {
    Q_OBJECT
  public:
    explicit PaintedRowList(QWidget* parent = nullptr);

    int rowCount() const { return rowCount_; }
    int rowHeight() const { return rowHeight_; }
    // The row's place in this widget: full width by default.
    virtual QRect rowRect(int index) const;
    // The row under the pointer, or reached with the keyboard, as last reported.
    std::optional<int> currentRow() const { return currentRow_; }

    int accessibleRowCount() const override { return rowCount_; }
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
    void setRows(int count, int rowHeight);
    virtual void paintRow(QPainter& painter, int index, const QRect& rect) = 0;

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
    std::optional<int> rowAt(QPointF position) const;
    void moveTo(std::optional<int> row);
    void moveByKey(int row);
    int rowsPerPage() const;

    int rowCount_ = 0;
    int rowHeight_ = 1;
    std::optional<int> currentRow_;
    std::optional<int> pressedRow_;
};

}  // namespace zephron
