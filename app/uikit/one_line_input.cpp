#include "uikit/one_line_input.h"

#include <QValidator>
#include <algorithm>

#include "uikit/input_rules.h"

namespace zephron {

// The line editor asks its validator about every change of its text, whatever made it (a key,
// a paste, a drop, an input method), and takes the text the validator gives back.
class InputRulesValidator final : public QValidator {
  public:
    InputRulesValidator(InputRules rules, QObject* parent) : QValidator(parent), rules_(rules) {}

    // The text the input held before the change that is asked about.
    void setBefore(const QString& text) { before_ = text; }
    // Whether the change asked about comes from the program rather than the user.
    void setShowingAsIs(bool asIs) { asIs_ = asIs; }

    State validate(QString& input, int& position) const override {
        if (asIs_) return Acceptable;
        const TakenInput taken = takeInput(before_, input, rules_);
        if (taken.text != input) {
            input = taken.text;
            position = static_cast<int>(taken.insertedEnd);
        }
        return Acceptable;
    }

  private:
    InputRules rules_;
    QString before_;
    bool asIs_ = false;
};

namespace {

// The line editor's own room on each side of its text, inside its contents.
constexpr int kEditorMargin = 2;

}  // namespace

OneLineInput::OneLineInput(std::optional<int> maxCharacters, QWidget* parent)
    : QLineEdit(parent),
      rules_(new InputRulesValidator({.oneLine = true, .maxCharacters = maxCharacters}, this)) {
    setValidator(rules_);
    // Connected first, so the validator knows the text before any change that follows.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        rules_->setBefore(text);
        placeHint();
    });
}

void OneLineInput::showText(const QString& text) {
    rules_->setShowingAsIs(true);
    setText(text);
    rules_->setShowingAsIs(false);
}

void OneLineInput::centreText() {
    centred_ = true;
    placeHint();
}

void OneLineInput::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeHint();
}

void OneLineInput::placeHint() {
    if (!centred_) return;
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (!text().isEmpty() || placeholderText().isEmpty()) {
        setAlignment(Qt::AlignHCenter | vertical);
        setTextMargins(0, 0, 0, 0);
        return;
    }
    const int hint = fontMetrics().horizontalAdvance(placeholderText());
    setAlignment(Qt::AlignLeft | vertical);
    setTextMargins(std::max(0, (contentsRect().width() - hint) / 2 - kEditorMargin), 0, 0, 0);
}

}  // namespace zephron
