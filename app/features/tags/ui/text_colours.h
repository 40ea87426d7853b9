#pragma once
// The colours the editor's and the pickers' toolkit widgets draw their text in.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace zephron {

// A label showing `text` in `font` and `colour`.
QLabel* colouredLabel(const QString& text, const QFont& font, const QColor& colour,
                      QWidget* parent = nullptr);

// An input's text in `colour`, its hint in `colour` at half opacity, on no background of its own.
void setInputColours(QWidget& input, const QColor& colour);

}  // namespace zephron
