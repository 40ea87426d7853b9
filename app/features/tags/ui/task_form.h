#pragma once
// The new-task form of the tag editor: a box 600 wide with a thin bright green border holding
// the task input, the description input (each up to three lines shown, hints "Enter Task" and
// "Enter Task Description(optional)"), and a row with "Deadline(optional)", the date and the
// time field ("pick date" / "pick time" until picked) and, at the right end, "add" and "cancle".
// Ctrl+Enter in either input presses "add"; Tab leaves an input rather than typing a tab.

#include <QWidget>
#include <optional>

class QAbstractButton;
class QPlainTextEdit;

namespace zephron {

class KeyboardButton;

class TaskForm final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 600;

    explicit TaskForm(QWidget* parent = nullptr);

    QPlainTextEdit* taskInput() const { return task_; }
    QPlainTextEdit* descriptionInput() const { return description_; }
    QAbstractButton* dateField() const;
    QAbstractButton* timeField() const;
    QAbstractButton* addButton() const { return add_; }
    QAbstractButton* cancelButton() const { return cancel_; }

    // Shows these texts in the inputs, where they differ from what is there.
    void showInputs(const QString& task, const QString& description);
    // Shows the picked halves of the deadline, or "pick date" / "pick time".
    void showPicked(const std::optional<QString>& date, const std::optional<QString>& time);

  signals:
    void taskEdited(const QString& text);
    void descriptionEdited(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPlainTextEdit* task_;
    QPlainTextEdit* description_;
    KeyboardButton* date_;
    KeyboardButton* time_;
    QAbstractButton* add_;
    QAbstractButton* cancel_;
};

}  // namespace zephron
