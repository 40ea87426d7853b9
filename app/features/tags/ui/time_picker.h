#pragma once
// The time picker of a task's deadline: an hour wheel (00 to 23) and a minute wheel (00 to 59),
// set at first to the current time of day. It answers in the 24-hour form HH:mm whatever the
// platform's clock setting is.

#include "features/tags/ui/picker_box.h"

namespace zephron {

class ValueWheel;

class TimePicker final : public PickerBox {
    Q_OBJECT
  public:
    TimePicker(int hour, int minute, QWidget* parent = nullptr);

    ValueWheel* hourWheel() const { return hour_; }
    ValueWheel* minuteWheel() const { return minute_; }

    // "HH:mm".
    QString answer() const override;

  private:
    ValueWheel* hour_;
    ValueWheel* minute_;
};

// Opens the time picker over the window that holds `context`, at the app clock's time of day,
// and tells `done` the picked time as "HH:mm", or nothing when it was cancelled.
void showCustomTimePicker(QWidget* context, PickedText done);

}  // namespace zephron
