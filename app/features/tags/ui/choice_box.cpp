/*
 * Two small form controls, a drop-down and a number field, share one font size and one style
 * sheet. The number field is left to Qt to draw. The drop-down paints its own closed box, so for
 * it the sheet mainly serves the list that opens beneath. Callers refill the drop-down through
 * showChoices(), which is silent and so can run on each redraw of a form.
 */
#include "features/tags/ui/choice_box.h"

#include <QAbstractItemView>
#include <QPainter>

#include "constants.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr int kTextSize = 10;
constexpr int kTextInset = 6;
constexpr int kArrowRoom = 16;

// One style sheet for the box and its list, set on each alone: a style sheet on the form would
// restyle every widget in it.
QString choiceStyle() {
    const QString dim = green.name();
    const QString bright = bright_green.name();
    // %1 is the bright colour and %2 the dim one, which marks disabled boxes and backs the
    // selected list entry. One arg() call fills both in a single pass.
    return QStringLiteral(
               "QComboBox, QSpinBox { color: %1; background: black; border: 1px solid %1;"
               " border-radius: 3px; padding: 2px 6px; }"
               "QComboBox:focus, QSpinBox:focus { border: 2px solid %1; }"
               "QComboBox:disabled, QSpinBox:disabled { color: %2; border-color: %2; }"
               "QComboBox::drop-down { border: none; width: 14px; }"
               "QComboBox QAbstractItemView { color: %1; background: black; border: 1px solid %1;"
               " selection-background-color: %2; selection-color: black; outline: none; }"
               "QSpinBox::up-button, QSpinBox::down-button { width: 0; border: none; }")
        .arg(bright, dim);
}

}  // namespace

ChoiceBox::ChoiceBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setAccessibleName(name);
    setFont(textFont(TextFamily::Default, kTextSize));
    setStyleSheet(choiceStyle());
    // Qt's default for a combo box also takes focus from the wheel; this keeps focus to Tab and
    // clicks.
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceBox::showChoices(const QStringList& texts, int chosen) {
    // Blocks this box's own signals, so that a refill from code is not taken for a change by the
    // user.
    const QSignalBlocker quiet(this);
    bool same = count() == texts.size();
    // Refilling means clear(), which drops the current index, so equal lists are left alone.
    // Showing "a", "b" again with `chosen` 1 moves the index and nothing else; a `chosen` of -1
    // leaves nothing chosen.
    for (int i = 0; same && i < count(); ++i) same = itemText(i) == texts[i];
    if (!same) {
        clear();
        addItems(texts);
    }
    if (currentIndex() != chosen) setCurrentIndex(chosen);
}

void ChoiceBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = isEnabled() ? bright_green : green;
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::black);
    // The half-pixel inset puts the 1-pixel pen on whole pixels: in a box 100 wide the line runs
    // from 0.5 to 99.5 and fills pixels 0 and 99. Without it antialiasing would smear the border
    // over two.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // In a box 100 wide the text gets 100 - 6 - 16 = 78 pixels, so it is cut before it reaches the
    // triangle.
    const QRect text = rect().adjusted(kTextInset, 0, -kArrowRoom, 0);
    painter.setFont(font());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
    // The triangle's lower point: in a 100 × 24 box it is (92, 14.5), with the upper corners at
    // (88, 9.5) and (96, 9.5), centred in height.
    const QPointF tip(width() - kArrowRoom / 2.0, height() / 2.0 + 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{tip + QPointF(-4, -5), tip + QPointF(4, -5), tip});
    if (showsFocus(*this)) paintFocusOutline(painter, rect(), 3);
}

CountBox::CountBox(const QString& name, int maximum, QWidget* parent) : QSpinBox(parent) {
    setAccessibleName(name);
    setFont(textFont(TextFamily::Default, kTextSize));
    setStyleSheet(choiceStyle());
    // The lower bound of 1 rules out a count of zero or an empty repeat.
    setRange(1, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace zephron
