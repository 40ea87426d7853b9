#pragma once
// A one-line text input that takes what is typed, pasted or dropped into it by the app's input
// rules (uikit/input_rules.h): a line break becomes a space, and with a limit no more characters
// go in than the limit allows, counted as the user sees them. showText() shows a text exactly as
// it is stored, past the limit or with line breaks.
//
// Its hint shows whenever it is empty, with or without the focus.

#include <QLineEdit>
#include <optional>

namespace zephron {

class InputRulesValidator;

class OneLineInput : public QLineEdit {
    Q_OBJECT
  public:
    explicit OneLineInput(std::optional<int> maxCharacters = std::nullopt,
                          QWidget* parent = nullptr);

    // Shows `text` as it is, without holding it to the rules.
    void showText(const QString& text);
    // Centres the text, and the hint while it is empty.
    void centreText();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The toolkit hides the hint of a centred input while it has the focus. While empty, a
    // centred input is laid out from the left instead, with the room before the hint that
    // centres it: the hint shows, and the cursor stands at its start.
    void placeHint();

    InputRulesValidator* rules_;
    bool centred_ = false;
};

}  // namespace zephron
