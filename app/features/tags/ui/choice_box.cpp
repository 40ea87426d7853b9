#include "features/tags/ui/choice_box.h"

#include <QAbstractItemView>

#include "constants.h"
#include "text_styles.h"

namespace zephron {
namespace {

constexpr int kTextSize = 10;

// One style sheet for the box and its list, set on each alone: a style sheet on the form would
// restyle every widget in it.
QString choiceStyle() {
    const QString dim = green.name();
    const QString bright = bright_green.name();
    return QStringLiteral(
               "QComboBox, QSpinBox { color: %1; background: black; border: 1px solid %1;"
               " border-radius: 3px; padding: 2px 6px; }"
               "QComboBox:focus, QSpinBox:focus { border: 2px solid %1; }"
               "QComboBox:disabled, QSpinBox:disabled { color: %2; border-color: %2; }"
               "QComboBox::drop-down { border: none; width: 14px; }"
               "QComboBox::down-arrow { image: none; border-left: 4px solid transparent;"
               " border-right: 4px solid transparent; border-top: 5px solid %1; width: 0;"
               " height: 0; }"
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
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceBox::showChoices(const QStringList& texts, int chosen) {
    const QSignalBlocker quiet(this);
    bool same = count() == texts.size();
    for (int i = 0; same && i < count(); ++i) same = itemText(i) == texts[i];
    if (!same) {
        clear();
        addItems(texts);
    }
    if (currentIndex() != chosen) setCurrentIndex(chosen);
}

CountBox::CountBox(const QString& name, int maximum, QWidget* parent) : QSpinBox(parent) {
    setAccessibleName(name);
    setFont(textFont(TextFamily::Default, kTextSize));
    setStyleSheet(choiceStyle());
    setRange(1, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace zephron
