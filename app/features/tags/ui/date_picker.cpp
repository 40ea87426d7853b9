/*
 * Lets the user pick a day in a dialog and answers with it as text. The picked day is held by the
 * MonthGrid alone: the arrow buttons ask the grid to select another day, and each change it
 * reports makes showSelection() rewrite the headline, the month's name and the state of the
 * arrows. DateControls only lays these parts out, and PickerBox supplies the frame, "OK" and
 * "CANCEL". Enter in the grid takes the same way out as "OK", through accept().
 */
#include "features/tags/ui/date_picker.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/picker_theme.h"
#include "text_styles.h"
#include "uikit/app_clock.h"
#include "uikit/focus_outline.h"
#include "uikit/keyboard_button.h"
#include "uikit/text_colours.h"

namespace zephron {
namespace {

constexpr int kYearsAhead = 3;
constexpr int kHeaderHeight = 32;
constexpr int kArrowSize = 28;
constexpr int kMonthTextSize = 14;

// A button to the month before or after: a chevron pointing its way.
class MonthStepButton final : public KeyboardButton {
  public:
    MonthStepButton(bool forward, QWidget* parent)
        : KeyboardButton(forward ? QStringLiteral("Next month") : QStringLiteral("Previous month"),
                         parent),
          forward_(forward) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = isEnabled() ? picker_theme::primary : picker_theme::disabled;
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        // The sign turns the chevron: forward, the ends stand 3 left of the centre and the tip 3
        // right of it; backward, the other way round.
        const qreal d = forward_ ? 3 : -3;
        QPainterPath chevron;
        chevron.moveTo(c.x() - d, c.y() - 6);
        chevron.lineTo(c.x() + d, c.y());
        chevron.lineTo(c.x() - d, c.y() + 6);
        painter.drawPath(chevron);
        if (showsFocus(*this)) paintFocusOutline(painter, rect());
    }

  private:
    bool forward_;
};

// The controls of the picker's right pane: the month's name with its two buttons over the grid.
class DateControls final : public QWidget {
  public:
    DateControls(MonthGrid* grid, QLabel* month, QAbstractButton* previous, QAbstractButton* next)
        : grid_(grid), month_(month), previous_(previous), next_(next) {
        // The parts are adopted before setTabOrder() runs, because Qt orders only widgets of the
        // same window. From here on this pane owns them.
        for (QWidget* part : {static_cast<QWidget*>(month), static_cast<QWidget*>(previous),
                              static_cast<QWidget*>(next), static_cast<QWidget*>(grid)}) {
            part->setParent(this);
        }
        // PickerBox points its own focus at this pane, so the proxy passes it on to the days.
        setFocusProxy(grid);
        // Reading order: the month's buttons, then the days.
        setTabOrder(previous, next);
        setTabOrder(next, grid);
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        // In a pane 308 wide the label gets 308 - 56 - 8 = 244 pixels, and the arrows start at 252
        // and 280. Their top of 2 centres 28 pixels in a header of 32.
        month_->setGeometry(4, 0, width() - 2 * kArrowSize - 8, kHeaderHeight);
        previous_->setGeometry(width() - 2 * kArrowSize, 2, kArrowSize, kArrowSize);
        next_->setGeometry(width() - kArrowSize, 2, kArrowSize, kArrowSize);
        grid_->setGeometry(0, kHeaderHeight, width(), height() - kHeaderHeight);
    }

  private:
    MonthGrid* grid_;
    QLabel* month_;
    QAbstractButton* previous_;
    QAbstractButton* next_;
};

// Counted from the year alone: for 17 May 2024 the last day is 1 January 2027.
QDate lastPickable(QDate today) { return QDate(today.year() + kYearsAhead, 1, 1); }

}  // namespace

DatePicker::DatePicker(QDate today, QWidget* parent)
    : PickerBox(QStringLiteral("SELECT DATE"), parent),
      grid_(new MonthGrid(today, lastPickable(today), today)),
      month_(colouredLabel(QString(), textFont(TextFamily::Default, kMonthTextSize, 600),
                           picker_theme::onSurface)),
      previous_(new MonthStepButton(false, nullptr)),
      next_(new MonthStepButton(true, nullptr)) {
    month_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ownership goes from the pane to the box here; the members stay as plain pointers to parts
    // that live as long as the picker.
    setControls(std::make_unique<DateControls>(grid_, month_, previous_, next_));
    connect(grid_, &MonthGrid::selectionChanged, this, &DatePicker::showSelection);
    connect(grid_, &MonthGrid::activated, this, &PickerBox::accept);
    // addMonths() shortens the day where needed (31 March back to the end of February), and
    // select() then keeps it in range: with today 20 May, going back from 10 June lands on 20 May.
    connect(previous_, &QAbstractButton::clicked, this,
            [this] { grid_->select(grid_->selected().addMonths(-1)); });
    connect(next_, &QAbstractButton::clicked, this,
            [this] { grid_->select(grid_->selected().addMonths(1)); });
    // The grid signals only changes, so the first selection has to be shown by hand.
    showSelection();
}

QString DatePicker::answer() const {
    return grid_->selected().toString(QStringLiteral("yyyy-MM-dd"));
}

void DatePicker::showSelection() {
    const QDate day = grid_->selected();
    const QLocale english(QLocale::English);
    // 7 March 2025 reads "Fri, Mar 7" over "2025". The English locale is explicit, so the user's
    // system language does not alter it.
    setHeadline(english.toString(day, QStringLiteral("ddd, MMM d\nyyyy")));
    month_->setText(english.toString(day, QStringLiteral("MMMM yyyy")));
    month_->setAccessibleName(month_->text());
    // Numbers months in one unbroken run, so that they compare across a new year: December 2025 is
    // 24312 and January 2026 is 24313. An arrow is off once the selected day is in the first or
    // last month, whatever the day.
    const auto monthOf = [](QDate date) { return date.year() * 12 + date.month(); };
    previous_->setEnabled(monthOf(day) > monthOf(grid_->first()));
    next_->setEnabled(monthOf(day) < monthOf(grid_->last()));
}

void showCalendarDatePicker(QWidget* context, PickedText done) {
    const std::string today = localDateText(appClock().now());
    showPicker(context,
               std::make_unique<DatePicker>(
                   QDate::fromString(QString::fromStdString(today), QStringLiteral("yyyy-MM-dd"))),
               std::move(done));
}

}  // namespace zephron
