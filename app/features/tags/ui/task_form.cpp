#include "features/tags/ui/task_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "constants.h"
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

// A small bordered box showing a picked half of the deadline, or what to pick; pressing it
// opens the picker.
class PickField final : public KeyboardButton {
  public:
    PickField(const QString& what, QWidget* parent) : KeyboardButton(QString(), parent) {
        setFont(textFont(TextFamily::Default, kFieldTextSize));
        setAccessibleDescription(what);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 16, fontMetrics().height() + 10};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(bright_green, 1));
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
    edit->setFixedHeight(kInputLines * metrics.lineSpacing() + margins + 2);
    return edit;
}

}  // namespace

TaskForm::TaskForm(QWidget* parent)
    : QWidget(parent),
      task_(input(QStringLiteral("Enter Task"), this)),
      description_(input(QStringLiteral("Enter Task Description(optional)"), this)),
      date_(new PickField(QStringLiteral("deadline date"), this)),
      time_(new PickField(QStringLiteral("deadline time"), this)),
      add_(new TextLink(QStringLiteral("add"), textFont(TextFamily::Default, kLinkTextSize),
                        bright_green, this)),
      cancel_(new TextLink(QStringLiteral("cancle"), textFont(TextFamily::Default, kLinkTextSize),
                           bright_green, this)) {
    setAccessibleName(QStringLiteral("New task"));
    setFixedWidth(kWidth);
    add_->setAccessibleName(QStringLiteral("add"));
    cancel_->setAccessibleName(QStringLiteral("cancle"));
    QLabel* deadline =
        colouredLabel(QStringLiteral("Deadline(optional)"),
                      textFont(TextFamily::Default, kInputTextSize), bright_green, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);
    column->addWidget(task_);
    column->addWidget(description_);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(deadline);
    row->addWidget(date_);
    row->addWidget(time_);
    row->addStretch(1);
    row->addWidget(add_);
    row->addWidget(cancel_);
    column->addLayout(row);

    for (QPlainTextEdit* edit : {task_, description_}) edit->installEventFilter(this);
    connect(task_, &QPlainTextEdit::textChanged, this,
            [this] { emit taskEdited(typedText(*task_)); });
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { emit descriptionEdited(typedText(*description_)); });
    showPicked(std::nullopt, std::nullopt);
}

QAbstractButton* TaskForm::dateField() const { return date_; }
QAbstractButton* TaskForm::timeField() const { return time_; }

void TaskForm::showInputs(const QString& task, const QString& description) {
    if (typedText(*task_) != task) task_->setPlainText(task);
    if (typedText(*description_) != description) description_->setPlainText(description);
}

void TaskForm::showPicked(const std::optional<QString>& date, const std::optional<QString>& time) {
    date_->setLabel(date.value_or(QStringLiteral("pick date")));
    time_->setLabel(time.value_or(QStringLiteral("pick time")));
    date_->updateGeometry();
    time_->updateGeometry();
}

bool TaskForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            if (!inputGuard().isKeyRepeat(*key)) add_->click();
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
        painter.drawLine(shown.bottomLeft() + QPoint(0, 2), shown.bottomRight() + QPoint(0, 2));
    }
}

}  // namespace zephron
