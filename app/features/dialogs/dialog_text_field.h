#pragma once
// The text field of the username and quote dialogs: text in Amiko 20, bright green, with a
// cursor 2 wide in the same colour; a box filled with grey 800 at 50 % (80 % while the pointer is
// over it) and outlined by a 1-wide bright green line with corners of radius 4, the same with and
// without the focus; a hint while it is empty; and under it the counter of typed and allowed
// characters. The limit holds for typing and pasting alike: what would pass it is cut off the
// end of what was put in.
//
// One line (the username) or growing (a quote): a growing field starts one line high and grows
// by a line for every wrapped or broken line; Enter breaks the line there, Tab moves on.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zephron {

class DialogTextField final : public QWidget {
    Q_OBJECT
  public:
    enum class Lines { One, Growing };

    static constexpr int kTextSize = 20;
    static constexpr qreal kCornerRadius = 4;
    // Grey 800 (0xFF424242) at 50 % at rest and 80 % under the pointer.
    static constexpr QColor kFillAtRest{0x42, 0x42, 0x42, 128};
    static constexpr QColor kFillHovered{0x42, 0x42, 0x42, 204};

    // `name` is what assistive technology calls the field.
    DialogTextField(Lines lines, int maxLength, const QString& hint, const QString& name,
                    QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    int maxLength() const { return maxLength_; }
    // The control that takes the keyboard: a QLineEdit or a QPlainTextEdit.
    QWidget* editor() const;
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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int lineHeight() const;
    // The height the lines ask for.
    int wantedBoxHeight() const;
    int counterHeight() const;
    // Cuts what was just put in at `position`, `added` characters long, so that the text keeps
    // to the limit.
    void keepToLimit(int position, int added);
    void showCount();

    int maxLength_;
    bool hovered_ = false;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QLabel* counter_;
};

}  // namespace zephron
