#pragma once
// The days of one month in a grid, weeks in rows from Monday to Sunday under a row of weekday
// initials, with one day selected. Only days from `first` to `last` can be selected; the others
// are drawn faint. The grid always shows the month of the selected day.
//
// Keyboard: Left and Right move by a day, Up and Down by a week, Page Up and Page Down by a
// month, Home and End to the month's first and last day (each kept within first … last); Enter
// activates the selection. Assistive technology sees one item per day of the month, the
// selected one marked, each selectable with its press action.

#include <QDate>
#include <QWidget>

#include "uikit/accessibility.h"

namespace zephron {

class MonthGrid final : public QWidget, public PaintedRows {
    Q_OBJECT
  public:
    MonthGrid(QDate first, QDate last, QDate selected, QWidget* parent = nullptr);

    QDate selected() const { return selected_; }
    QDate first() const { return first_; }
    QDate last() const { return last_; }
    // Selects `date`, kept within first … last; the grid turns to its month.
    void select(QDate date);
    bool isSelectable(QDate date) const { return date >= first_ && date <= last_; }

    // Where the day `date` of the shown month is drawn; empty for another month.
    QRect dayRect(QDate date) const;

    int accessibleRowCount() const override;
    QString accessibleRowText(int row) const override;
    QRect accessibleRowRect(int row) const override;
    bool accessibleRowHighlighted(int row) const override;
    void pressAccessibleRow(int row) override;

  signals:
    void selectionChanged(QDate date);
    // Enter was pressed: the selection is the answer.
    void activated();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QDate dayOfRow(int row) const;
    QSizeF cellSize() const;

    QDate first_;
    QDate last_;
    QDate selected_;
};

}  // namespace zephron
