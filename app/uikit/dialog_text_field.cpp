#include "uikit/dialog_text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "constants.h"
#include "text_styles.h"
#include "uikit/input_rules.h"
#include "uikit/one_line_input.h"
#include "uikit/text_colours.h"

namespace zephron {
namespace {

constexpr int kCursorWidth = 2;
constexpr int kPaddingX = 12;
constexpr int kPaddingY = 8;
constexpr int kCounterGap = 4;
constexpr int kCounterSize = 12;
constexpr qreal kOutlineWidth = 1;

// The one-line editor's cursor width comes from its style.
class WideCursorStyle final : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return kCursorWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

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
    QPainter(&surface).fillRect(around.center().x(), around.top(), kCursorWidth, around.height(),
                                bright_green);
}

class LineEditor final : public OneLineInput {
  public:
    using OneLineInput::OneLineInput;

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
        if (hasFocus()) paintCursor(*viewport(), cursorRect());
    }
};

class OneLineField final : public DialogTextField {
  public:
    OneLineField(int maxLength, const QString& hint, const QString& name)
        : DialogTextField(maxLength, nullptr), line_(new LineEditor(maxLength, this)) {
        line_->setFrame(false);
        line_->setStyle(wideCursorStyle());
        connect(line_, &QLineEdit::textChanged, this, [this] { textWasChanged(); });
        adoptEditor(*line_, hint, name);
    }

    QString text() const override { return line_->text(); }
    void setText(const QString& text) override { line_->showText(text); }
    QWidget* editor() const override { return line_; }

  protected:
    int wantedBoxHeight() const override { return lineHeight() + 2 * kPaddingY; }

  private:
    OneLineInput* line_;
};

// Growing lines: the field grows by a line for every wrapped or broken line.
class GrowingField final : public DialogTextField {
  public:
    GrowingField(int maxLength, const QString& hint, const QString& name)
        : DialogTextField(maxLength, nullptr), lines_(new LinesEditor(this)) {
        setUpMultiLineInput(*lines_, bright_green);
        lines_->setCursorWidth(kCursorWidth);
        lines_->document()->setDocumentMargin(0);
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
            holdToRules();
            textWasChanged();
        });
        // Each wrapped or broken line makes the field a line higher.
        connect(lines_->document()->documentLayout(),
                &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateGeometry(); });
        adoptEditor(*lines_, hint, name);
    }

    QString text() const override {
        const QString shown = typedText(*lines_);
        return shown == storedShown_ ? stored_ : shown;
    }
    void setText(const QString& text) override {
        settingText_ = true;
        lines_->setPlainText(text);
        settingText_ = false;
        stored_ = text;
        storedShown_ = typedText(*lines_);
        before_ = lines_->document()->toRawText();
    }
    QWidget* editor() const override { return lines_; }

  protected:
    int wantedBoxHeight() const override {
        // The plain-text layout counts its size in lines.
        const int lineCount = std::max(
            1, static_cast<int>(lines_->document()->documentLayout()->documentSize().height()));
        // The editor scrolls unless it has a pixel more than its lines.
        return lineCount * lineHeight() + 1 + 2 * kPaddingY;
    }

  private:
    // Holds what was just put in to the rules, cutting it where it would pass the limit. The
    // document's raw text counts its places as the editor's cursors do.
    void holdToRules() {
        if (settingText_ || holding_) return;
        QTextDocument& document = *lines_->document();
        const QString after = document.toRawText();
        const TakenInput taken =
            takeInput(before_, after, {.oneLine = false, .maxCharacters = maxLength()});
        if (taken.text != after) {
            // Only a cut: what was put in ends early.
            const qsizetype cut = after.size() - taken.text.size();
            holding_ = true;
            QTextCursor cursor(&document);
            cursor.joinPreviousEditBlock();
            cursor.setPosition(static_cast<int>(taken.insertedEnd));
            cursor.setPosition(static_cast<int>(taken.insertedEnd + cut), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
            holding_ = false;
        }
        before_ = document.toRawText();
    }

    QPlainTextEdit* lines_;
    // The text last shown with setText(), and how the editor shows it.
    QString stored_;
    QString storedShown_;
    // The editor's text before the change being held to the rules.
    QString before_;
    bool settingText_ = false;
    bool holding_ = false;
};

}  // namespace

DialogTextField::DialogTextField(int maxLength, QWidget* parent)
    : QWidget(parent), maxLength_(maxLength), counter_(new QLabel(this)) {
    counter_->setFont(textFont(TextFamily::Default, kCounterSize));
    QPalette counterPalette = counter_->palette();
    counterPalette.setColor(QPalette::WindowText, bright_green);
    counter_->setPalette(counterPalette);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void DialogTextField::adoptEditor(QWidget& editor, const QString& hint, const QString& name) {
    if (auto* line = qobject_cast<QLineEdit*>(&editor)) line->setPlaceholderText(hint);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&editor)) lines->setPlaceholderText(hint);
    editor.setFont(textFont(TextFamily::Amiko, kTextSize));
    // Bright green text on nothing: the field's box is painted beneath the editor.
    setInputColours(editor, bright_green);
    editor.setAccessibleName(name);
    editor.setAccessibleDescription(hint);
    setFocusProxy(&editor);
    counter_->setText(counterText());
}

void DialogTextField::textWasChanged() {
    counter_->setText(counterText());
    emit textChanged();
}

QString DialogTextField::counterText() const {
    return QStringLiteral("%1/%2").arg(characterCount(text())).arg(maxLength_);
}

int DialogTextField::lineHeight() const {
    // A line is laid out as high as the font, which is more than its spacing when the leading
    // is negative.
    const QFontMetrics metrics = editor()->fontMetrics();
    return std::max(metrics.height(), metrics.lineSpacing());
}

int DialogTextField::counterHeight() const { return kCounterGap + counter_->sizeHint().height(); }

QRect DialogTextField::box() const {
    // At most the height the field is given less the counter: past that the lines scroll.
    return {0, 0, width(), std::min(wantedBoxHeight(), height() - counterHeight())};
}

QSize DialogTextField::sizeHint() const { return {200, wantedBoxHeight() + counterHeight()}; }

QSize DialogTextField::minimumSizeHint() const {
    const int oneLine = lineHeight() + 2 * kPaddingY;
    return {200, oneLine + counterHeight()};
}

void DialogTextField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect inner = box().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    editor()->setGeometry(inner);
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
    const qreal inset = kOutlineWidth / 2;
    painter.setPen(QPen(bright_green, kOutlineWidth));
    painter.setBrush(fill());
    painter.drawRoundedRect(QRectF(box()).adjusted(inset, inset, -inset, -inset), kCornerRadius,
                            kCornerRadius);
}

std::unique_ptr<DialogTextField> makeDialogTextField(DialogTextField::Lines lines, int maxLength,
                                                     const QString& hint, const QString& name) {
    if (lines == DialogTextField::Lines::One) {
        return std::make_unique<OneLineField>(maxLength, hint, name);
    }
    return std::make_unique<GrowingField>(maxLength, hint, name);
}

}  // namespace zephron
