/*
 * Builds the form a task is typed into, with a mode for a new task and one for editing, and passes
 * on what happens in it. Values flow in through showInputs, showPicked, showChoices and
 * setEditing, and flow out as signals wired up in the constructor. The text inputs and the count
 * box also signal changes made by code, so the methods that fill them compare first or block the
 * signal. The mode is kept in nothing but which widgets are hidden: setEditing switches them, and
 * isEditing reads that back to decide what Ctrl+Enter presses.
 */
#include "features/tags/ui/task_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <initializer_list>

#include "constants.h"
#include "features/tags/ui/choice_box.h"
#include "features/tags/ui/task_choices.h"
#include "records/recurrence.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"
#include "uikit/input_guard.h"
#include "uikit/keyboard_button.h"
#include "uikit/text_colours.h"
#include "uikit/text_link.h"

namespace zephron {
namespace {

constexpr int kInputTextSize = 15;
constexpr int kInputLines = 3;
constexpr int kFieldTextSize = 10;
constexpr int kLinkTextSize = 12;
constexpr int kPadding = 14;
// Characters the tag choice has room for.
constexpr int kTagChoiceLength = 18;

// A small bordered box showing a picked half of the deadline, or what to pick; pressing it
// opens the picker.
class PickField final : public KeyboardButton {
  public:
    // The label starts out empty and is filled by showPicked. `what` stays as the description, so
    // assistive technology can still tell which half of the deadline this is once a picked value
    // stands as its text.
    PickField(const QString& what, QWidget* parent) : KeyboardButton(QString(), parent) {
        setFont(textFont(TextFamily::Default, kFieldTextSize));
        setAccessibleDescription(what);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Follows the text with 8 to spare at either side and 5 above and below: a text 60 wide and 12
    // high gives 76 by 22. With the fixed size policy this is the size the layout uses, so a new
    // text needs updateGeometry.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 16, fontMetrics().height() + 10};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(bright_green, 1));
        // A pen 1 wide is centred on its path; half a pixel inward keeps the whole stroke inside
        // the widget and on one row of pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (showsFocus(*this)) paintFocusOutline(painter, rect(), 3);
    }
};

QPlainTextEdit* input(const QString& hint, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    edit->setFont(textFont(TextFamily::Default, kInputTextSize));
    setUpMultiLineInput(*edit, bright_green);
    const QFontMetrics metrics(edit->font());
    const int margins = static_cast<int>(2 * edit->document()->documentMargin());
    // The height is fixed, so a longer text scrolls inside the input instead of stretching the
    // form. With a line spacing of 18 and a document margin of 4 it comes to 3 * 18 + 8 + 2 = 64.
    edit->setFixedHeight(kInputLines * metrics.lineSpacing() + margins + 2);
    return edit;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order of this list.
// To change the Tab order, move the declarations too.
TaskForm::TaskForm(QWidget* parent)
    : QWidget(parent),
      // Made in reading order, which is the order Tab follows.
      task_(input(QStringLiteral("Enter Task"), this)),
      description_(input(QStringLiteral("Enter Task Description(optional)"), this)),
      date_(new PickField(QStringLiteral("deadline date"), this)),
      time_(new PickField(QStringLiteral("deadline time"), this)),
      repeat_(new ChoiceBox(QStringLiteral("Repeat"), this)),
      every_(new CountBox(QStringLiteral("Repeat every"), kMaxRepeatInterval, this)),
      remind_(new ChoiceBox(QStringLiteral("Remind"), this)),
      tagLabel_(colouredLabel(QStringLiteral("Tag"), textFont(TextFamily::Default, kInputTextSize),
                              bright_green, this)),
      tag_(new ChoiceBox(QStringLiteral("Move to tag"), this)),
      add_(new TextLink(QStringLiteral("add"), textFont(TextFamily::Default, kLinkTextSize),
                        bright_green, this)),
      save_(new TextLink(QStringLiteral("save"), textFont(TextFamily::Default, kLinkTextSize),
                         bright_green, this)),
      cancel_(new TextLink(QStringLiteral("cancle"), textFont(TextFamily::Default, kLinkTextSize),
                           bright_green, this)) {
    setAccessibleName(QStringLiteral("New task"));
    setFixedWidth(kWidth);
    add_->setAccessibleName(QStringLiteral("add"));
    save_->setAccessibleName(QStringLiteral("save"));
    cancel_->setAccessibleName(QStringLiteral("cancle"));
    const QFont labelFont = textFont(TextFamily::Default, kInputTextSize);
    QLabel* deadline =
        colouredLabel(QStringLiteral("Deadline(optional)"), labelFont, bright_green, this);
    QLabel* repeat = colouredLabel(QStringLiteral("Repeat"), labelFont, bright_green, this);
    QLabel* remind = colouredLabel(QStringLiteral("Remind"), labelFont, bright_green, this);
    // A choice is named for assistive technology by the label it is labelled by.
    repeat->setBuddy(repeat_);
    // Tag names may be long: the choice keeps a fixed width and cuts the one shown.
    tag_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tag_->setMinimumContentsLength(kTagChoiceLength);
    remind->setBuddy(remind_);
    tagLabel_->setBuddy(tag_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);
    column->addWidget(task_);
    column->addWidget(description_);
    // Each row's parts stand at its left, its buttons at its right end.
    auto row = [column](std::initializer_list<QWidget*> parts,
                        std::initializer_list<QWidget*> buttons) {
        // Made without a parent; addLayout below hands it to the column, which then owns it.
        auto* layout = new QHBoxLayout;
        layout->setSpacing(10);
        for (QWidget* part : parts) layout->addWidget(part);
        layout->addStretch(1);
        for (QWidget* button : buttons) layout->addWidget(button);
        column->addLayout(layout);
    };
    row({deadline, date_, time_}, {});
    row({repeat, repeat_, every_}, {});
    // Both modes' widgets go into this one row. A hidden widget takes no room in a layout, so
    // setEditing can switch modes by visibility alone.
    row({remind, remind_, tagLabel_, tag_}, {add_, save_, cancel_});

    // The filter sees a key before the input does, which lets eventFilter take Ctrl+Enter away
    // from it.
    for (QPlainTextEdit* edit : {task_, description_}) edit->installEventFilter(this);
    connect(task_, &QPlainTextEdit::textChanged, this,
            [this] { emit taskEdited(typedText(*task_)); });
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { emit descriptionEdited(typedText(*description_)); });
    // activated comes only from the user's choice, so filling the boxes in showChoices does not
    // come back as one. The count box's valueChanged has no such limit, and showChoices has to
    // silence it.
    connect(repeat_, &QComboBox::activated, this, &TaskForm::repeatChosen);
    connect(every_, &QSpinBox::valueChanged, this, &TaskForm::repeatEveryChosen);
    connect(remind_, &QComboBox::activated, this, &TaskForm::remindChosen);
    connect(tag_, &QComboBox::activated, this, &TaskForm::tagChosen);
    showPicked(std::nullopt, std::nullopt);
    showChoices({});
    setEditing(false);
}

void TaskForm::setEditing(bool editing) {
    setAccessibleName(editing ? QStringLiteral("Edit task") : QStringLiteral("New task"));
    add_->setVisible(!editing);
    save_->setVisible(editing);
    tagLabel_->setVisible(editing);
    tag_->setVisible(editing);
}

// isHidden tells what setVisible last asked for, even while the form itself is not on screen;
// isVisible would answer false then in both modes.
bool TaskForm::isEditing() const { return !save_->isHidden(); }

void TaskForm::showChoices(const FormChoices& choices) {
    repeat_->showChoices(repeatChoiceTexts(), choices.repeat);
    // No frequency means no repeat is chosen: the count box is hidden and keeps its old value and
    // unit unseen.
    const std::optional<RepeatFrequency> frequency = repeatChosenAt(choices.repeat);
    every_->setVisible(frequency.has_value());
    if (frequency) {
        // Without the blocker setValue would emit repeatEveryChosen as if the user had picked the
        // count.
        const QSignalBlocker quiet(every_);
        every_->setValue(choices.repeatEvery);
        every_->setPrefix(QStringLiteral("every "));
        every_->setSuffix(QLatin1Char(' ') + repeatUnit(*frequency, choices.repeatEvery));
    }
    // The list of texts and the index are both worked out from the same minutes, so that the index
    // fits the list.
    const int minutes = choices.remindBefore;
    remind_->showChoices(remindChoiceTexts(minutes), remindChoiceIndex(minutes));
    tag_->showChoices(choices.tags, choices.tag);
}

QAbstractButton* TaskForm::dateField() const { return date_; }
QAbstractButton* TaskForm::timeField() const { return time_; }

// setPlainText puts the cursor back at the start, clears the undo history and emits textChanged.
// Skipping equal texts lets the user's own typing be shown back without disturbing it.
void TaskForm::showInputs(const QString& task, const QString& description) {
    if (typedText(*task_) != task) task_->setPlainText(task);
    if (typedText(*description_) != description) description_->setPlainText(description);
}

void TaskForm::showPicked(const std::optional<QString>& date, const std::optional<QString>& time) {
    date_->setLabel(date.value_or(QStringLiteral("pick date")));
    time_->setLabel(time.value_or(QStringLiteral("pick time")));
    // The fields' size hints depend on their text, so the layout has to be told to ask again.
    date_->updateGeometry();
    time_->updateGeometry();
}

bool TaskForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            // A held key is swallowed without a second click. Returning true in either case keeps
            // the input from acting on the key as well.
            if (!inputGuard().isKeyRepeat(*key)) (isEditing() ? save_ : add_)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TaskForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(bright_green, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // A faint rule under each input shows where to type.
    QColor rule = green;
    rule.setAlphaF(0.6);
    painter.setPen(QPen(rule, 1));
    for (const QPlainTextEdit* edit : {task_, description_}) {
        const QRect shown = edit->geometry();
        // The inputs' geometry is in the form's coordinates. The rule lies 2 below each input,
        // within the column's spacing of 10, where no child widget paints over it.
        painter.drawLine(shown.bottomLeft() + QPoint(0, 2), shown.bottomRight() + QPoint(0, 2));
    }
}

}  // namespace zephron
