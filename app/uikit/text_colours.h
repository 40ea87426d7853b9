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

}  // namespace zephron
