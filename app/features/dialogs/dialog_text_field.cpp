/*
 * Draws a rounded box with a text editor inside and a length counter beneath it, for one line or
 * for several. The constructor makes one of two editors, and the other methods choose between them
 * by whether line_ is set. Each edit refreshes the counter and emits textChanged(). In the
 * many-line field a change of the document's size makes the parent layout ask for the size hints
 * again. resizeEvent() places the editor and the counter around box(), the same rectangle that
 * paintEvent() outlines.
 */
#include "features/dialogs/dialog_text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextCursor>
#include <algorithm>

#include "constants.h"
#include "text_styles.h"

namespace zephron {
namespace {

constexpr int kCursorWidth = 2;
constexpr int kPaddingX = 12;
constexpr int kPaddingY = 8;
constexpr int kCounterGap = 4;
constexpr int kCounterSize = 12;
constexpr qreal kOutlineWidth = 1;
constexpr qreal kHintOpacity = 0.5;

// The one-line editor's cursor width comes from its style.
class WideCursorStyle final : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return kCursorWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style serves all one-line editors. QWidget::setStyle() takes no ownership, so the
// application object owns it and has to exist before the first call.
QStyle* wideCursorStyle() {
    static QStyle* style = [] {
        auto* made = new WideCursorStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

// The toolkit draws a text cursor by inverting what lies beneath it, which on the field's dark
// fill gives a light cursor; the editors paint theirs over it in bright green, steady.
// `around` is the editor's cursor rectangle, centred on the cursor's position.
void paintCursor(QWidget& surface, const QRect& around) {
    // The bar starts at the centre and runs to the right: with the centre at 20 it covers columns
    // 20 and 21.
    QPainter(&surface).fillRect(around.center().x(), around.top(), kCursorWidth, around.height(),
                                bright_green);
}

class LineEditor final : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (hasFocus()) paintCursor(*this, cursorRect());
    }
};

class LinesEditor final : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPlainTextEdit::paintEvent(event);
        // A scroll area's content is drawn on its viewport and cursorRect() is in the viewport's
        // coordinates, so the painter opens there and not on the editor.
        if (hasFocus()) paintCursor(*viewport(), cursorRect());
    }
};

// Bright green text on nothing: the field's box is painted beneath the editor.
QPalette editorPalette(QPalette palette) {
    QColor hint = bright_green;
    hint.setAlphaF(kHintOpacity);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, bright_green);
    palette.setColor(QPalette::PlaceholderText, hint);
    palette.setColor(QPalette::Highlight, bright_green);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

}  // namespace

DialogTextField::DialogTextField(Lines lines, int maxLength, const QString& hint,
                                 const QString& name, QWidget* parent)
    : QWidget(parent), maxLength_(maxLength), counter_(new QLabel(this)) {
    const QFont font = textFont(TextFamily::Amiko, kTextSize);
    const auto changed = [this] {
        showCount();
        emit textChanged();
    };
    QWidget* editor = nullptr;
    if (lines == Lines::One) {
        line_ = new LineEditor(this);
        line_->setFrame(false);
        // QLineEdit enforces the limit itself; QPlainTextEdit has no such setting, hence
        // keepToLimit().
        line_->setMaxLength(maxLength_);
        line_->setPlaceholderText(hint);
        line_->setStyle(wideCursorStyle());
        connect(line_, &QLineEdit::textChanged, this, changed);
        editor = line_;
    } else {
        lines_ = new LinesEditor(this);
        lines_->setFrameShape(QFrame::NoFrame);
        lines_->setPlaceholderText(hint);
        lines_->setCursorWidth(kCursorWidth);
        lines_->setTabChangesFocus(true);
        lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        lines_->viewport()->setAutoFillBackground(false);
        // A document margin would add to the padding, and wantedBoxHeight() does not count one.
        lines_->document()->setDocumentMargin(0);
        connect(lines_->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { keepToLimit(position, added); });
        connect(lines_, &QPlainTextEdit::textChanged, this, changed);
        // Each wrapped or broken line makes the field a line higher.
        connect(lines_->document()->documentLayout(),
                &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateGeometry(); });
        editor = lines_;
    }
    editor->setFont(font);
    editor->setPalette(editorPalette(editor->palette()));
    editor->setAutoFillBackground(false);
    editor->setAccessibleName(name);
    editor->setAccessibleDescription(hint);

    counter_->setFont(textFont(TextFamily::Default, kCounterSize));
    QPalette counterPalette = counter_->palette();
    counterPalette.setColor(QPalette::WindowText, bright_green);
    counter_->setPalette(counterPalette);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showCount();
    // Maximum makes the hinted height the upper bound, so spare room in a layout does not stretch
    // the field beyond its lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setFocusProxy(editor);
}

QWidget* DialogTextField::editor() const {
    // Exactly one of the two pointers may be set; every choice made on line_ relies on that.
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(lines_);
}

QString DialogTextField::text() const { return line_ ? line_->text() : lines_->toPlainText(); }

void DialogTextField::setText(const QString& text) {
    if (line_) {
        line_->setText(text);
    } else {
        lines_->setPlainText(text);
    }
}

QString DialogTextField::counterText() const {
    // The size is in UTF-16 units, as in keepToLimit(), so an emoji outside the basic plane counts
    // as two or more.
    return QStringLiteral("%1/%2").arg(text().size()).arg(maxLength_);
}

void DialogTextField::showCount() { counter_->setText(counterText()); }

// Cuts from the end of what was just inserted, so the text around it stays. With a limit of 10,
// pasting 5 characters at position 3 into 8 makes 13: the excess is 3, and positions 5 to 8, the
// last three pasted, are removed. The removal reports a change of its own, which returns early
// because nothing was added.
void DialogTextField::keepToLimit(int position, int added) {
    const int excess = static_cast<int>(lines_->toPlainText().size()) - maxLength_;
    if (excess <= 0 || added <= 0) return;
    const int cut = std::min(excess, added);
    QTextCursor cursor(lines_->document());
    // Joining the edit that caused the excess lets one undo take back the insertion and the cut
    // together.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(position + added - cut);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

int DialogTextField::lineHeight() const {
    // A line is laid out as high as the font, which is more than its spacing when the leading
    // is negative.
    const QFontMetrics metrics = editor()->fontMetrics();
    return std::max(metrics.height(), metrics.lineSpacing());
}

// With a line height of 20, two lines in the many-line field want 2 * 20 + 1 + 16 = 57 pixels. An
// empty one still counts as one line.
int DialogTextField::wantedBoxHeight() const {
    const int lineHeight = this->lineHeight();
    if (line_) return lineHeight + 2 * kPaddingY;
    // The plain-text layout counts its size in lines.
    const int lineCount = std::max(
        1, static_cast<int>(lines_->document()->documentLayout()->documentSize().height()));
    // The editor scrolls unless it has a pixel more than its lines.
    return lineCount * lineHeight + 1 + 2 * kPaddingY;
}

int DialogTextField::counterHeight() const { return kCounterGap + counter_->sizeHint().height(); }

// If 57 pixels are wanted but the field is 60 high and the counter takes 19, the box gets 41.
QRect DialogTextField::box() const {
    // At most the height the field is given less the counter: past that the lines scroll.
    return {0, 0, width(), std::min(wantedBoxHeight(), height() - counterHeight())};
}

QSize DialogTextField::sizeHint() const { return {200, wantedBoxHeight() + counterHeight()}; }

// Room for one line is enough, so a crowded layout can shrink a long text to a scrolling line
// while the counter stays visible.
QSize DialogTextField::minimumSizeHint() const {
    const int oneLine = lineHeight() + 2 * kPaddingY;
    return {200, oneLine + counterHeight()};
}

void DialogTextField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect inner = box().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    editor()->setGeometry(inner);
    // QRect::bottom() is the last row inside the box, so the 1 leads to the first row beneath: a
    // box 41 high ends at row 40 and the counter starts at 45.
    const int counterTop = box().bottom() + 1 + kCounterGap;
    counter_->setGeometry(0, counterTop, width(), height() - counterTop);
}

void DialogTextField::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void DialogTextField::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void DialogTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path. Half its width inwards keeps the whole outline inside the box,
    // where the widget's edge cannot clip it.
    const qreal inset = kOutlineWidth / 2;
    painter.setPen(QPen(bright_green, kOutlineWidth));
    painter.setBrush(fill());
    painter.drawRoundedRect(QRectF(box()).adjusted(inset, inset, -inset, -inset),
                            kCornerRadius, kCornerRadius);
}

}  // namespace zephron
