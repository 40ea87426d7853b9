#pragma once
// The task form of the tag editor, for a new task or for editing one: a box 600 wide with a thin
// bright green border holding the task input, the description input (each up to three lines
// shown, hints "Enter Task" and "Enter Task Description(optional)"), a row with
// "Deadline(optional)", the date and the time field ("pick date" / "pick time" until picked), a
// row with "Repeat", its choice and, once a repeat is chosen, "every N" of its unit, and a row
// with "Remind", its choice, in edit mode "Tag" and the tag to move the task to, and at the right
// end "add" (in edit mode "save") and "cancle". Ctrl+Enter in either input presses "add" or
// "save"; Tab leaves an input rather than typing a tab and goes through the form in that order.
//
// The form tells what the user chooses and shows what it is given; it keeps no state.

#include <QWidget>
#include <optional>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;

namespace zephron {

class ChoiceBox;
class CountBox;
class KeyboardButton;

// What the form's choices show (features/tags/ui/task_choices.h).
struct FormChoices {
    // The repeat's place among the choices, 0 for none, and every how many of its unit.
    int repeat = 0;
    int repeatEvery = 1;
    // Minutes before the deadline.
    int remindBefore = 0;
    // Edit mode: the tags' names and the chosen one's place; no names for a new task.
    QStringList tags;
    int tag = 0;
};

class TaskForm final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 600;

    explicit TaskForm(QWidget* parent = nullptr);

    QPlainTextEdit* taskInput() const { return task_; }
    QPlainTextEdit* descriptionInput() const { return description_; }
    QAbstractButton* dateField() const;
    QAbstractButton* timeField() const;
    ChoiceBox* repeatChoice() const { return repeat_; }
    CountBox* repeatEveryChoice() const { return every_; }
    ChoiceBox* remindChoice() const { return remind_; }
    ChoiceBox* tagChoice() const { return tag_; }
    QAbstractButton* addButton() const { return add_; }
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* cancelButton() const { return cancel_; }

    // Edit mode ("save" and the tag choice) or new-task mode ("add").
    void setEditing(bool editing);
    bool isEditing() const;
    void showChoices(const FormChoices& choices);

    // Shows these texts in the inputs, where they differ from what is there.
    void showInputs(const QString& task, const QString& description);
    // Shows the picked halves of the deadline, or "pick date" / "pick time".
    void showPicked(const std::optional<QString>& date, const std::optional<QString>& time);

  signals:
    void taskEdited(const QString& text);
    void descriptionEdited(const QString& text);
    // The user chose the repeat at this index (0 for none), a count, a reminder, a tag.
    void repeatChosen(int index);
    void repeatEveryChosen(int count);
    void remindChosen(int index);
    void tagChosen(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPlainTextEdit* task_;
    QPlainTextEdit* description_;
    KeyboardButton* date_;
    KeyboardButton* time_;
    ChoiceBox* repeat_;
    CountBox* every_;
    ChoiceBox* remind_;
    QLabel* tagLabel_;
    ChoiceBox* tag_;
    QAbstractButton* add_;
    QAbstractButton* save_;
    QAbstractButton* cancel_;
};

}  // namespace zephron
