/*
 * Colours standard widgets through their palettes: each function copies the widget's palette,
 * changes the text roles and sets the copy back.
 */
#include "features/tags/ui/text_colours.h"

#include <QLabel>

namespace zephron {

QLabel* colouredLabel(const QString& text, const QFont& font, const QColor& colour,
                      QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    // Set without a colour group, so disabled and inactive states take the same colour.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void setInputColours(QWidget& input, const QColor& colour) {
    QPalette palette = input.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colour);
    QColor hint = colour;
    hint.setAlphaF(0.5);
    palette.setColor(QPalette::PlaceholderText, hint);
    input.setPalette(palette);
}

}  // namespace zephron
