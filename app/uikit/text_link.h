#pragma once
// A line of text that acts when clicked, like a link: "Go to manage space". It takes the keyboard
// focus with Tab (shown by the app's focus outline) and acts on Enter or Space as on a click.

#include <QColor>

#include "uikit/keyboard_button.h"

namespace zephron {

class TextLink final : public KeyboardButton {
    Q_OBJECT
  public:
    TextLink(const QString& text, const QFont& font, const QColor& colour,
             QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
};

}  // namespace zephron
