/*
 * Colours labels and inputs through their palettes, changing a copy and setting it back, and reads
 * typed text out of a multi-line input.
 */
#include "uikit/text_colours.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "uikit/list_scroll_area.h"

namespace zephron {

QLabel* colouredLabel(const QString& text, const QFont& font, const QColor& colour,
                      QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void setInputColours(QWidget& input, const QColor& colour) {
    QPalette palette = input.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colour);
    QColor hint = colour;
    // Replaces the alpha of `colour` rather than scaling it, so the hint is half opaque even for a
    // translucent colour.
    hint.setAlphaF(0.5);
    palette.setColor(QPalette::PlaceholderText, hint);
    palette.setColor(QPalette::Highlight, colour);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    input.setPalette(palette);
    input.setAutoFillBackground(false);
}

void setUpMultiLineInput(QPlainTextEdit& input, const QColor& colour) {
    input.setFrameShape(QFrame::NoFrame);
    input.setTabChangesFocus(true);
    input.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useAppScrollBar(input);
    setInputColours(input, colour);
    // The viewport is a widget of its own, so the input's setting does not reach it.
    input.viewport()->setAutoFillBackground(false);
}

QString typedText(const QPlainTextEdit& input) {
    // Raw text keeps no-break spaces, which toPlainText() would turn into plain ones, but
    // separates blocks with U+2029.
    QString text = input.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace zephron
