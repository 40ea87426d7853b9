#pragma once
// The colours and set-up the toolkit's text widgets take in the app's look: labels, and inputs
// drawing their text on the app's own backgrounds.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace zephron {

// A label showing `text` in `font` and `colour`.
QLabel* colouredLabel(const QString& text, const QFont& font, const QColor& colour,
                      QWidget* parent = nullptr);

// An input's text in `colour`, its hint in `colour` at half opacity, selected text black on
// `colour`, on no background of its own.
void setInputColours(QWidget& input, const QColor& colour);

// A multi-line input in the app's look: no frame, no background of its own, text in `colour`,
// lines wrapped with no horizontal scrolling, the app's vertical scroll bar only when its lines
// do not fit, and Tab moving on rather than typing a tab.
void setUpMultiLineInput(QPlainTextEdit& input, const QColor& colour);

// The text of a multi-line input as the user typed or pasted it: its lines are those broken with
// Enter, or by a line break in what was put in, CR LF included; everything else stays as it came,
// a no-break space or a line separator too (the editor's plain text would turn those into a space
// and a line break).
QString typedText(const QPlainTextEdit& input);

}  // namespace zephron
