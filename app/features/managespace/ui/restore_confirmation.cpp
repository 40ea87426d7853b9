/*
 * Builds the question, its two buttons and their wiring. The text comes from a callback that is
 * run once during construction and again by the box listeners, so it is never put together here.
 * Both buttons close the surrounding dialog frame, and only "restore" goes on to call its
 * callback.
 */
#include "features/managespace/ui/restore_confirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "constants.h"
#include "text_styles.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"

namespace zephron {
namespace {

constexpr int kTitleSize = 22;
constexpr int kQuestionSize = 16;
constexpr int kMargin = 36;

QLabel* greenLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, bright_green);
    label->setPalette(palette);
    return label;
}

}  // namespace

RestoreConfirmation::RestoreConfirmation(std::function<QString()> question,
                                         std::function<void()> restore, QWidget* parent)
    : QWidget(parent), ask_(std::move(question)) {
    setAccessibleName(QStringLiteral("Restore backup"));
    auto* title = greenLabel(QStringLiteral("Restore backup"),
                             textFont(TextFamily::KronaOne, kTitleSize), this);
    question_ = greenLabel(QString(), textFont(TextFamily::Amiko, kQuestionSize), this);
    // Needs the label made just above, since ask writes into it.
    ask();
    restore_ = new DialogButton(QStringLiteral("restore"), this);
    cancel_ = new DialogButton(QStringLiteral("cancel"), this);

    auto* buttons = new QHBoxLayout;
    // Three equal stretches share the spare width evenly before, between and after the buttons.
    buttons->addStretch(1);
    buttons->addWidget(restore_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin / 2);
    column->addWidget(title);
    column->addStretch(1);
    column->addWidget(question_);
    column->addStretch(1);
    column->addLayout(buttons);

    // Both handlers use the frame without a test, so this widget must be inside a DialogFrame when
    // a button is pressed.
    connect(cancel_, &QAbstractButton::clicked, this, [this] { DialogFrame::of(this)->close(); });
    // The callback moves into this connection, and the widget keeps no member for it.
    connect(restore_, &QAbstractButton::clicked, this, [this, restore = std::move(restore)] {
        DialogFrame::of(this)->close();
        restore();
    });
}

void RestoreConfirmation::ask() {
    // The callback runs once, and label and accessible name take the same string, so what is read
    // out matches what is seen.
    const QString question = ask_();
    question_->setText(question);
    question_->setAccessibleName(question);
}

void RestoreConfirmation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on each show event, not in the constructor, so a dialog hidden and shown again also
    // starts on "cancel".
    cancel_->setFocus(Qt::OtherFocusReason);
}

}  // namespace zephron
