#pragma once
// The task form's choices, in its look: small boxes with a thin bright green border and green
// text on black, a list opening under a choice in the same colours. Each is a Tab stop named for
// assistive technology (a combo box, a spin box) and works by keyboard: Up and Down change it,
// Space or Alt+Down opens a choice's list, digits type a count.

#include <QComboBox>
#include <QSpinBox>

namespace zephron {

class ChoiceBox final : public QComboBox {
    Q_OBJECT
  public:
    ChoiceBox(const QString& name, QWidget* parent = nullptr);

    // Shows `texts`, where they differ from what is there, with the one at `chosen` chosen; the
    // user's choices alone are told by activated().
    void showChoices(const QStringList& texts, int chosen);

  protected:
    // The box in the form's look: its border, the choice (cut with an ellipsis where it does not
    // fit) and a small triangle, and the app's focus outline while the keyboard is in use.
    void paintEvent(QPaintEvent* event) override;
};

class CountBox final : public QSpinBox {
    Q_OBJECT
  public:
    CountBox(const QString& name, int maximum, QWidget* parent = nullptr);
};

}  // namespace zephron
