/*
 * Builds a picker box around two value wheels and turns their values into a time text. TimePicker
 * makes the wheels and hands them to TimeControls, which becomes their parent and lays them out;
 * TimePicker keeps plain pointers to read them. A change of either wheel rewrites the headline
 * from answer(), and activating either accepts the box. showCustomTimePicker() supplies the
 * starting time from the app clock.
 */
#include "features/tags/ui/time_picker.h"

#include <QLabel>
#include <chrono>

#include "features/tags/ui/picker_theme.h"
#include "features/tags/ui/value_wheel.h"
#include "text_styles.h"
#include "uikit/app_clock.h"
#include "uikit/text_colours.h"

namespace zephron {
namespace {

constexpr int kWheelWidth = 80;
constexpr int kSeparatorWidth = 24;
constexpr int kLabelHeight = 20;
constexpr int kLabelSize = 12;

QLabel* caption(const QString& text, int size, QWidget* parent) {
    QLabel* label =
        colouredLabel(text, textFont(TextFamily::Default, size), picker_theme::onSurface, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The two wheels side by side, the hour's first, each named underneath.
class TimeControls final : public QWidget {
  public:
    TimeControls(ValueWheel* hour, ValueWheel* minute)
        : hour_(hour),
          minute_(minute),
          separator_(caption(QStringLiteral(":"), 30, this)),
          hourLabel_(caption(QStringLiteral("hour"), kLabelSize, this)),
          minuteLabel_(caption(QStringLiteral("minute"), kLabelSize, this)) {
        // The wheels arrive without a parent; they are adopted before setTabOrder(), which needs
        // both in the same window.
        hour->setParent(this);
        minute->setParent(this);
        setFocusProxy(hour);
        setTabOrder(hour, minute);
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        const int wheelsWidth = 2 * kWheelWidth + kSeparatorWidth;
        // Centres the 184 wide group: at a width of 300, left is 58, the separator starts at 138
        // and the minute wheel at 162.
        const int left = (width() - wheelsWidth) / 2;
        const int wheelHeight = height() - kLabelHeight;
        hour_->setGeometry(left, 0, kWheelWidth, wheelHeight);
        separator_->setGeometry(left + kWheelWidth, 0, kSeparatorWidth, wheelHeight);
        minute_->setGeometry(left + kWheelWidth + kSeparatorWidth, 0, kWheelWidth, wheelHeight);
        hourLabel_->setGeometry(hour_->x(), wheelHeight, kWheelWidth, kLabelHeight);
        minuteLabel_->setGeometry(minute_->x(), wheelHeight, kWheelWidth, kLabelHeight);
    }

  private:
    ValueWheel* hour_;
    ValueWheel* minute_;
    QLabel* separator_;
    QLabel* hourLabel_;
    QLabel* minuteLabel_;
};

}  // namespace

TimePicker::TimePicker(int hour, int minute, QWidget* parent)
    : PickerBox(QStringLiteral("SELECT TIME"), parent),
      hour_(new ValueWheel(QStringLiteral("Hour"), 24, 6, hour)),
      minute_(new ValueWheel(QStringLiteral("Minute"), 60, 10, minute)) {
    setControls(std::make_unique<TimeControls>(hour_, minute_));
    for (ValueWheel* wheel : {hour_, minute_}) {
        connect(wheel, &ValueWheel::valueChanged, this, [this] { setHeadline(answer()); });
        connect(wheel, &ValueWheel::activated, this, &PickerBox::accept);
    }
    // The wheels' starting values raise no valueChanged, so the first headline is set by hand.
    setHeadline(answer());
}

QString TimePicker::answer() const {
    // Hour 7 and minute 5 give "07:05".
    return QStringLiteral("%1:%2")
        .arg(hour_->value(), 2, 10, QLatin1Char('0'))
        .arg(minute_->value(), 2, 10, QLatin1Char('0'));
}

void showCustomTimePicker(QWidget* context, PickedText done) {
    using namespace std::chrono;
    const LocalDateTime now = appClock().now();
    // Time since midnight, cut to whole minutes: 14:37:52 becomes 14:37, which starts the wheels
    // at 14 and 37.
    const hh_mm_ss timeOfDay{floor<minutes>(now - floor<days>(now))};
    showPicker(context,
               std::make_unique<TimePicker>(int(timeOfDay.hours().count()),
                                            int(timeOfDay.minutes().count())),
               std::move(done));
}

}  // namespace zephron
