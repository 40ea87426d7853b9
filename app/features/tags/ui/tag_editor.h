#pragma once
// The tag editor's content, on a dialog frame 900 wide and as high as the window less 118: a
// scrolling column (650 high at most) with the name input, "add new task" or the new-task form,
// and the tag's task entries; and over the lower part of the panel the buttons "save", "delete"
// (only while there is a tag) and "close".
//
// It shows its state again once after each of its actions: a change of the box "tags" when the
// box tells of it (which an undo or another editor's change does too), the form's own state at
// once.
// Leaving it by "save", "delete" or "close" replaces the page beneath with the refresh page, if
// there is one; a click beside the panel or Escape closes it without saving or replacing.
//
// "edit" on a task entry opens the form on that task, at the column's top, marks the task's
// entry, and "save" there changes it; "reopen" makes a done task pending again.
//
// Keyboard: Tab goes through the name, the form or "add new task", the task list and the
// buttons, in that order. Enter in the name moves on to what follows it.

#include <QWidget>

#include "features/tags/ui/picker_box.h"
#include "features/tags/ui/tag_editor_state.h"
#include "features/tags/ui/task_list.h"
#include "records/box_listener.h"
#include "records/change_history.h"
#include "uikit/one_line_input.h"

class QScrollArea;

namespace zephron {

class AddTaskButton;
class DialogButton;
class TaskForm;

class TagEditor final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPanelWidth = 900;
    static constexpr int kWindowHeightLess = 118;
    static constexpr int kColumnHeight = 650;

    // The panel's size in a window of `window`.
    static QSize panelSize(QSize window);

    TagEditor(std::shared_ptr<TagModel> tag, RefreshPage refreshPage, QWidget* parent = nullptr);

    const TagEditorState& state() const { return state_; }

    // Scrolls the task with identifier `uid` into view, marks it and gives the list the keyboard
    // on it; nothing when the tag has no such task.
    void markTask(const std::string& uid);

    QLineEdit* nameInput() const { return name_; }
    AddTaskButton* addTaskButton() const { return addTask_; }
    TaskForm* taskForm() const { return form_; }
    TaskList* taskList() const { return tasks_; }
    QScrollArea* column() const { return column_; }
    DialogButton* saveButton() const { return save_; }
    DialogButton* deleteButton() const { return delete_; }
    DialogButton* closeButton() const { return close_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The box "tags" changed: by an action of this editor, another one, or an undo or redo.
    void tagsChanged();
    // Shows the state: which parts are there, the inputs, the picks and the tasks.
    void redraw();
    void placeChildren();
    void notify(const QString& message);
    void leave();

    void save();
    void deleteTag();
    void startTask();
    void add();
    void saveEdited();
    void cancel();
    // After an action of the form: shows the form now, unless the box changed, which shows it
    // when the box tells of it; then tells the notice, if any.
    void formActed(const std::optional<ChangeId>& before, const Notice& notice);
    // Opens a picker with `showPicker` and keeps its answer in `half`.
    void pick(void (*showPicker)(QWidget*, PickedText),
              std::optional<QString> TagEditorState::*half);
    void taskAction(int entry, TaskList::Action action);

    TagEditorState state_;
    // The tag's stored name as last seen.
    QString storedName_;
    // The tags the edit form's tag choice offers, in its order.
    std::vector<std::shared_ptr<TagModel>> tagChoices_;
    BoxListener<TagModel> tags_;

    QScrollArea* column_;
    OneLineInput* name_;
    AddTaskButton* addTask_;
    TaskForm* form_;
    TaskList* tasks_;
    DialogButton* save_;
    DialogButton* delete_;
    DialogButton* close_;
};

}  // namespace zephron
