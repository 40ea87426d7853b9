#pragma once
// "add new task": a box 600 × 60 with a thin bright green border holding the text (Amiko 20,
// bright green) followed by a plus sign.

#include "uikit/keyboard_button.h"

namespace zephron {

class AddTaskButton final : public KeyboardButton {
    Q_OBJECT
  public:
    static constexpr QSize kSize{600, 60};

    explicit AddTaskButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return kSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zephron
