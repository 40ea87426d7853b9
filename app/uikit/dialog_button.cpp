/*
 * Sizes the button from its label and paints it in layers: gradient and border, then the ink
 * splash, then the label, and the focus outline last. The splash is confined to the same rounded
 * shape as the box, and lies under the label so the text stays readable during a press.
 */
#include "uikit/dialog_button.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "constants.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr int kLabelSize = 18;

}  // namespace

DialogButton::DialogButton(const QString& text, QWidget* parent) : SplashButton(text, parent) {
    setFont(textFont(TextFamily::Amiko, kLabelSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DialogButton::sizeHint() const {
    // A label 60 wide gives a button 100 by 30.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

QPainterPath DialogButton::shape() const {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    return path;
}

void DialogButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QLinearGradient fill(box.topLeft(), box.topRight());
    fill.setColorAt(0, Qt::black);
    fill.setColorAt(1, kGradientEnd);
    // The pen straddles its path, so the path moves in by half the border, 0.35, to keep the
    // stroke inside the widget.
    const qreal inset = kBorderWidth / 2;
    painter.setPen(QPen(bright_green, kBorderWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                            kCornerRadius - inset);
    splash().paint(painter, shape());
    painter.setFont(font());
    painter.setPen(bright_green);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (showsFocus(*this)) paintFocusOutline(painter, box, kCornerRadius);
}

}  // namespace zephron
