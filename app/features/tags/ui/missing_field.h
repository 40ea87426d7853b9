#pragma once
// The red notice that tells the user an input is missing or wrong: the whole window tinted red
// over the dialog barrier, the message in large red letters in the middle. It stays until it is
// tapped (anywhere), or closed with Enter, Space or Escape; what lies beneath keeps its state.

#include <QString>

#include "uikit/keyboard_button.h"

namespace zephron {

// Opens the notice over the window that holds `context` and returns at once.
void missingField(QWidget* context, const QString& message);

// The notice itself: a button as large as the window, named by its message.
class MissingFieldNotice final : public KeyboardButton {
    Q_OBJECT
  public:
    // Red at 10 %.
    static constexpr QColor kTint{0xF4, 0x43, 0x36, 26};
    static constexpr int kMessageSize = 40;

    explicit MissingFieldNotice(const QString& message, QWidget* parent = nullptr);

    // As large as the space it is shown in.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zephron
