#pragma once
// What the date and the time picker share: a box 500 × 300 with a 1-pixel bright green border on
// black at 90 %, a headline pane on the left (what the picker is for, and the value chosen so
// far, large), the picker's own controls on the right, and "CANCEL" and "OK" at the bottom
// right. "OK" (or Enter in the controls) answers with the chosen value; "CANCEL", Escape and a
// click beside the box answer with nothing.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "uikit/accessibility.h"

class QLabel;

namespace zephron {

class TextLink;

// Told the picked text, or nothing when the picker was cancelled.
using PickedText = std::function<void(std::optional<QString>)>;

class PickerBox : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr QSize kSize{500, 300};

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    QSize sizeHint() const override { return kSize; }

    TextLink* okButton() const { return ok_; }
    TextLink* cancelButton() const { return cancel_; }
    QLabel* headline() const { return headline_; }

    // The picked value, as the picker answers it.
    virtual QString answer() const = 0;

    // Answers with the chosen value and closes.
    void accept();

  signals:
    void accepted(const QString& answer);

  protected:
    // `title` names what is picked ("SELECT DATE").
    PickerBox(const QString& title, QWidget* parent = nullptr);
    // Lays out the right pane; the first control takes the focus when the picker opens.
    void setControls(std::unique_ptr<QWidget> controls);
    void setHeadline(const QString& text);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* title_;
    QLabel* headline_;
    QWidget* controls_ = nullptr;
    TextLink* cancel_;
    TextLink* ok_;
};

// Shows `picker` as a dialog over the window that holds `context`, stacked over any open dialog,
// and tells `done` its answer once it closes.
void showPicker(QWidget* context, std::unique_ptr<PickerBox> picker, PickedText done);

}  // namespace zephron
