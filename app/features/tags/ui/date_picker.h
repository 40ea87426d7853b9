#pragma once
// The date picker of a task's deadline: days from today to January 1 three years ahead, today
// selected at first, a month at a time with buttons to the month before and after.

#include <QDate>

#include "features/tags/ui/picker_box.h"

class QAbstractButton;
class QLabel;

namespace zephron {

class MonthGrid;

class DatePicker final : public PickerBox {
    Q_OBJECT
  public:
    // Picks a day from `today` to January 1 of the year three years after today's.
    explicit DatePicker(QDate today, QWidget* parent = nullptr);

    MonthGrid* grid() const { return grid_; }
    QAbstractButton* previousMonthButton() const { return previous_; }
    QAbstractButton* nextMonthButton() const { return next_; }
    QLabel* monthLabel() const { return month_; }

    // "yyyy-MM-dd".
    QString answer() const override;

  private:
    void showSelection();

    MonthGrid* grid_;
    QLabel* month_;
    QAbstractButton* previous_;
    QAbstractButton* next_;
};

// Opens the date picker over the window that holds `context`, with today taken from the app
// clock, and tells `done` the picked date as "yyyy-MM-dd", or nothing when it was cancelled.
void showCalendarDatePicker(QWidget* context, PickedText done);

}  // namespace zephron
