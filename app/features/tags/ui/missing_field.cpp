/*
 * Shows a message as a button that fills its parent and closes itself when clicked. The Navigator
 * found from the context widget takes ownership of it; without one the message is dropped.
 */
#include "features/tags/ui/missing_field.h"

#include <QPainter>

#include "constants.h"
#include "text_styles.h"
#include "uikit/navigator.h"

namespace zephron {

void missingField(QWidget* context, const QString& message) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) return;
    auto notice = std::make_unique<MissingFieldNotice>(message);
    MissingFieldNotice* shown = notice.get();
    QObject::connect(shown, &QAbstractButton::clicked, shown, &QWidget::close);
    navigator->showDialog(std::move(notice));
}

MissingFieldNotice::MissingFieldNotice(const QString& message, QWidget* parent)
    : KeyboardButton(message, parent) {
    setFont(textFont(TextFamily::KronaOne, kMessageSize));
    setCursor(Qt::ArrowCursor);
}

QSize MissingFieldNotice::sizeHint() const {
    // Without a parent there is no space to fill, and the invalid size tells Qt that there is no
    // preference.
    return parentWidget() ? parentWidget()->size() : QSize();
}

void MissingFieldNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kTint);
    painter.setFont(font());
    painter.setPen(red);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace zephron
