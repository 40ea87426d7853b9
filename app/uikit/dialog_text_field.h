#pragma once
// The text field of the username and quote dialogs: text in Amiko 20, bright green, with a
// cursor 2 wide in the same colour; a box filled with grey 800 at 50 % (80 % while the pointer is
// over it) and outlined by a 1-wide bright green line with corners of radius 4, the same with and
// without the focus; a hint while it is empty; and under it the counter of typed and allowed
// characters. What the user types or pastes follows the app's input rules (uikit/input_rules.h):
// characters are counted as the user sees them, and what would pass the limit is cut off the end
// of what was put in, never inside a character. setText() shows a stored text exactly, past the
// limit too, and text() gives it back unchanged until the user changes it.
//
// It comes in two kinds, made by makeDialogTextField(): one line (the username), where a line
// break put in becomes a space, or growing (a quote), which starts one line high and grows by a
// line for every wrapped or broken line; Enter breaks the line there, Tab moves on.

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;

namespace zephron {

class DialogTextField : public QWidget {
    Q_OBJECT
  public:
    enum class Lines { One, Growing };

    static constexpr int kTextSize = 20;
    static constexpr qreal kCornerRadius = 4;
    // Grey 800 (0xFF424242) at 50 % at rest and 80 % under the pointer.
    static constexpr QColor kFillAtRest{0x42, 0x42, 0x42, 128};
    static constexpr QColor kFillHovered{0x42, 0x42, 0x42, 204};

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // The control that takes the keyboard: a QLineEdit for one line, a QPlainTextEdit for
    // growing lines.
    virtual QWidget* editor() const = 0;

    int maxLength() const { return maxLength_; }
    // "typed/allowed", as shown under the field.
    QString counterText() const;
    QColor fill() const { return hovered_ ? kFillHovered : kFillAtRest; }
    // The box the fill and outline are drawn in, in this widget's coordinates.
    QRect box() const;

    QSize sizeHint() const override;
    // One line: when the dialog has no room for all of a growing field's lines, they scroll.
    QSize minimumSizeHint() const override;

  signals:
    void textChanged();

  protected:
    DialogTextField(int maxLength, QWidget* parent);
    // Puts `editor`, made by the subclass as this widget's child, in the field's look and place:
    // `name` is what assistive technology calls it, `hint` shows while it is empty.
    void adoptEditor(QWidget& editor, const QString& hint, const QString& name);
    // Tells the counter and the listeners that the text changed.
    void textWasChanged();

    int lineHeight() const;
    // The height of the box the editor's lines ask for.
    virtual int wantedBoxHeight() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int counterHeight() const;

    int maxLength_;
    bool hovered_ = false;
    QLabel* counter_;
};

// A field of `lines` that takes at most `maxLength` characters; `name` is what assistive
// technology calls it, `hint` shows while it is empty.
std::unique_ptr<DialogTextField> makeDialogTextField(DialogTextField::Lines lines, int maxLength,
                                                     const QString& hint, const QString& name);

}  // namespace zephron
