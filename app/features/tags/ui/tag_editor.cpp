/*
 * Edits one tag, or a new one when no tag is given: its name, a form for adding or changing a
 * task, and the list of its tasks. What the user enters is kept in state_; signals from the
 * widgets write to it, and redraw() brings the widgets back in line with it. Functions outside the
 * class, such as addTask() and saveTag(), act on that state and answer with a notice when there is
 * something to tell. Changes in the tags box arrive through tagsChanged(), which redraws too.
 * Saving, deleting and closing all end in leave().
 */
#include "features/tags/ui/tag_editor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/missing_field.h"
#include "features/tags/ui/task_choices.h"
#include "features/tags/ui/task_form.h"
#include "features/tags/ui/time_picker.h"
#include "records/change_history.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/app_clock.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/list_scroll_area.h"
#include "uikit/navigator.h"
#include "uikit/one_line_input.h"
#include "uikit/text_colours.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;

constexpr int kNameTextSize = 25;
constexpr int kNameHeight = 64;
constexpr int kColumnTop = 40;
constexpr int kColumnSpacing = 22;
// Room beside the 600-wide content for the scroll bar.
constexpr int kScrollBarRoom = 20;
constexpr int kButtonRowWidth = 600;
constexpr int kButtonRowBottom = 34;
constexpr int kButtonRowGap = 24;

OneLineInput* makeNameInput(QWidget* parent) {
    auto* edit = new OneLineInput(std::nullopt, parent);
    edit->setPlaceholderText(kEnterTagName);
    edit->setAccessibleName(QStringLiteral("Tag name"));
    edit->setFont(textFont(TextFamily::KronaOne, kNameTextSize));
    edit->centreText();
    edit->setFrame(false);
    edit->setFixedSize(TaskList::kWidth, kNameHeight);
    setInputColours(*edit, bright_green);
    return edit;
}

}  // namespace

QSize TagEditor::panelSize(QSize window) {
    // A window lower than the room it has to leave gives a height of 0, not a negative one.
    return {kPanelWidth, std::max(0, window.height() - kWindowHeightLess)};
}

TagEditor::TagEditor(std::shared_ptr<TagModel> tag, RefreshPage refreshPage, QWidget* parent)
    : QWidget(parent), tags_(Boxes::getTags(), [this] { tagsChanged(); }) {
    setAccessibleName(QStringLiteral("Tag editor"));
    state_.tag = std::move(tag);
    state_.refreshPage = std::move(refreshPage);
    if (state_.tag) state_.nameInput = shownText(state_.tag->tagName);
    // Remembers the name as last read from the tag, so that tagsChanged() can tell a name the user
    // has altered from one left alone.
    storedName_ = state_.nameInput;

    // Made in reading order, which is the order Tab follows.
    auto* content = new QWidget;
    name_ = makeNameInput(content);
    addTask_ = new AddTaskButton(content);
    form_ = new TaskForm(content);
    tasks_ = new TaskList(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kColumnSpacing);
    // The column's content is as large as what it shows, and grows and shrinks with it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* part : {static_cast<QWidget*>(name_), static_cast<QWidget*>(addTask_),
                          static_cast<QWidget*>(form_), static_cast<QWidget*>(tasks_)}) {
        layout->addWidget(part, 0, Qt::AlignHCenter);
    }
    column_ = makeListScrollArea(content, this);
    // The content stands at the column's left, centred in the panel, so that it does not move
    // when the scroll bar shows in the room at the column's right.
    column_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    save_ = new DialogButton(QStringLiteral("save"), this);
    delete_ = new DialogButton(QStringLiteral("delete"), this);
    close_ = new DialogButton(QStringLiteral("close"), this);
    setFocusProxy(name_);

    name_->showText(state_.nameInput);
    // textEdited reports the user's editing only, not text set by code, so it suits a state that
    // redraw() also writes back to the field.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.nameInput = text; });
    // Enter in the name moves on: the name is kept until "save" or the next "add".
    connect(name_, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(addTask_, &QAbstractButton::clicked, this, &TagEditor::startTask);
    connect(form_, &TaskForm::taskEdited, this,
            [this](const QString& text) { state_.taskInput = text; });
    connect(form_, &TaskForm::descriptionEdited, this,
            [this](const QString& text) { state_.descriptionInput = text; });
    connect(form_, &TaskForm::repeatChosen, this, [this](int index) {
        state_.repeat = repeatChosenAt(index);
        state_.keptRepeat.reset();
        redraw();
    });
    connect(form_, &TaskForm::repeatEveryChosen, this, [this](int count) {
        state_.repeatEvery = count;
        state_.keptRepeat.reset();
        redraw();
    });
    connect(form_, &TaskForm::remindChosen, this, [this](int index) {
        // An index outside the table, such as -1 for no choice, leaves the earlier reminder in
        // place and never reaches the array.
        if (index >= 0 && index < static_cast<int>(kRemindBeforeMinutes.size())) {
            state_.remindBefore = kRemindBeforeMinutes[static_cast<std::size_t>(index)];
        }
    });
    connect(form_, &TaskForm::tagChosen, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(tagChoices_.size())) {
            // The index refers to the list as redraw() last filled it: tagChoices_ and the names
            // shown are built side by side in the same order.
            state_.moveTo = tagChoices_[static_cast<std::size_t>(index)];
        }
    });
    connect(form_->addButton(), &QAbstractButton::clicked, this, &TagEditor::add);
    connect(form_->saveButton(), &QAbstractButton::clicked, this, &TagEditor::saveEdited);
    connect(form_->cancelButton(), &QAbstractButton::clicked, this, &TagEditor::cancel);
    // One pick() serves both fields: it is given the function that opens the picker and the member
    // of the state that takes the answer.
    connect(form_->dateField(), &QAbstractButton::clicked, this,
            [this] { pick(&showCalendarDatePicker, &TagEditorState::pickedDate); });
    connect(form_->timeField(), &QAbstractButton::clicked, this,
            [this] { pick(&showCustomTimePicker, &TagEditorState::pickedTime); });
    connect(tasks_, &TaskList::actionPressed, this, &TagEditor::taskAction);
    connect(save_, &QAbstractButton::clicked, this, &TagEditor::save);
    connect(delete_, &QAbstractButton::clicked, this, &TagEditor::deleteTag);
    connect(close_, &QAbstractButton::clicked, this, &TagEditor::leave);
    redraw();
}

void TagEditor::tagsChanged() {
    // A name the user has not changed since it was stored follows the stored one (an undo
    // renames the tag back); one the user is typing stays.
    if (hasTag(state_)) {
        const QString stored = shownText(state_.tag->tagName);
        // Compared before storedName_ moves on. With "Home" stored and shown, an undo to "House"
        // changes the field to "House"; had the user typed "Homes", that would stay, and only
        // storedName_ would become "House".
        if (state_.nameInput == storedName_) state_.nameInput = stored;
        storedName_ = stored;
    }
    redraw();
}

// Brings the widgets in line with state_ and the box, and may run at any time after construction.
// Code that changes the state without changing the box has to call it, or the form shows old
// values.
void TagEditor::redraw() {
    // Asked before the form is hidden, because Qt moves the focus away from a widget that
    // disappears. If the focus was in the form, it goes to the "add new task" button further down.
    const bool focusInForm = form_->isAncestorOf(QApplication::focusWidget());
    addTask_->setVisible(!state_.addingTask);
    form_->setVisible(state_.addingTask);
    form_->showInputs(state_.taskInput, state_.descriptionInput);
    form_->showPicked(state_.pickedDate, state_.pickedTime);
    FormChoices choices{.repeat = repeatChoiceIndex(state_.repeat),
                        .repeatEvery = state_.repeatEvery,
                        .remindBefore = state_.remindBefore};
    tagChoices_.clear();
    if (state_.editedTask && hasTag(state_)) {
        // The preselected tag is the one the user chose to move the task to, as long as that is
        // still in the box; otherwise it is the tag being edited.
        const TagModel* chosen =
            state_.moveTo && state_.moveTo->isInBox() ? state_.moveTo.get() : state_.tag.get();
        for (auto tag : Boxes::getTags().values()) {
            // The size before the push is the index this tag is about to get: for the second tag
            // it is 1. The name and the comparison come first, since the pointer is empty once
            // moved into the list.
            if (tag.get() == chosen) choices.tag = static_cast<int>(tagChoices_.size());
            choices.tags << shownText(tag->tagName);
            tagChoices_.push_back(std::move(tag));
        }
    }
    form_->setEditing(state_.editedTask != nullptr);
    form_->showChoices(choices);
    if (focusInForm && !state_.addingTask) addTask_->setFocus(Qt::OtherFocusReason);
    tasks_->setVisible(hasTag(state_));
    // The task the form edits stands out in the list.
    if (state_.editedTask) tasks_->setMarkedTask(state_.editedTask->uid);
    if (hasTag(state_)) tasks_->showTasks(state_.tag->tasks, appClock().now());
    delete_->setVisible(hasTag(state_));
    // The field is touched only when it differs, so a redraw while the user types does not disturb
    // it.
    if (name_->text() != state_.nameInput) name_->showText(state_.nameInput);
    // "delete" may just have appeared or gone, which changes how the buttons are spread.
    placeChildren();
}

void TagEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TagEditor::placeChildren() {
    // The buttons spread evenly over a row 600 wide, centred near the panel's bottom.
    const int rowTop = height() - kButtonRowBottom - DialogButton::kHeight;
    std::vector<DialogButton*> shown;
    int buttonsWidth = 0;
    for (DialogButton* button : {save_, delete_, close_}) {
        // isVisibleTo() also answers for a panel that is not on screen yet, where isVisible()
        // would be false for every button and the row would be laid out empty.
        if (button->isVisibleTo(this)) {
            shown.push_back(button);
            buttonsWidth += button->sizeHint().width();
        }
    }
    // n buttons have n + 1 equal gaps around them. Three buttons 360 wide in total leave 240, so
    // each gap is 60; two of 240 leave 360, so each is 120.
    const int gap = (kButtonRowWidth - buttonsWidth) / int(shown.size() + 1);
    int x = (width() - kButtonRowWidth) / 2 + gap;
    for (DialogButton* button : shown) {
        button->setGeometry(QRect(QPoint(x, rowTop), button->sizeHint()));
        x += button->width() + gap;
    }
    // In a low window the column shrinks down to nothing, never to a negative height, and in a
    // high one it stops at kColumnHeight.
    const int columnHeight = std::clamp(rowTop - kButtonRowGap - kColumnTop, 0, kColumnHeight);
    // Only the content's width is centred; the room for the scroll bar sticks out to the right.
    column_->setGeometry((width() - TaskList::kWidth) / 2, kColumnTop,
                         TaskList::kWidth + kScrollBarRoom, columnHeight);
}

void TagEditor::notify(const QString& message) { missingField(this, message); }

void TagEditor::leave() {
    // Looked up before the frame closes, as it is found from this widget's place in the window.
    // The page is replaced only if the caller gave a way to rebuild it.
    Navigator* navigator = Navigator::of(this);
    if (DialogFrame* frame = DialogFrame::of(this)) frame->close();
    if (navigator && state_.refreshPage) navigator->replace(state_.refreshPage(), 0ms);
}

void TagEditor::save() {
    // A notice means the editor stays open with the inputs as they are, so the user can correct
    // them and press "save" again.
    if (const Notice notice = saveTag(state_)) {
        notify(*notice);
        return;
    }
    leave();
}

void TagEditor::deleteTag() {
    // The qualified name is needed: inside the class, deleteTag alone means this method and would
    // call itself.
    zephron::deleteTag(state_);
    leave();
}

void TagEditor::startTask() {
    state_.addingTask = true;
    // The form has to be shown before its field gets the focus.
    redraw();
    form_->taskInput()->setFocus(Qt::OtherFocusReason);
}

void TagEditor::add() {
    // Read in a statement of its own, because the order in which C++ evaluates the arguments of a
    // call is not fixed, and the change has to be noted before the task is added.
    const std::optional<ChangeId> before = changeHistory().latest();
    formActed(before, addTask(state_));
}

void TagEditor::saveEdited() {
    const std::optional<ChangeId> before = changeHistory().latest();
    formActed(before, saveEditedTask(state_));
}

// Tells from the change history whether the box was altered. If the latest change is the same
// before and after, as when input is refused, no word will come from the box and the form is
// redrawn here. If there is a newer one, tagsChanged() does the redrawing. The notice opens last,
// over a form that is up to date.
void TagEditor::formActed(const std::optional<ChangeId>& before, const Notice& notice) {
    // A change of the box is shown when the box tells of it; the form alone is shown now.
    if (changeHistory().latest() == before) redraw();
    if (notice) notify(*notice);
}

void TagEditor::cancel() {
    cancelTask(state_);
    redraw();
}

void TagEditor::pick(void (*showPicker)(QWidget*, PickedText),
                     std::optional<QString> TagEditorState::*half) {
    // The picker stays open after this method has returned, and the editor may be destroyed in the
    // meantime; the guarded pointer is then null and the answer is dropped.
    QPointer<TagEditor> editor(this);
    // What the picker answers is kept, nothing included: cancelling clears an earlier pick.
    showPicker(this, [editor, half](std::optional<QString> picked) {
        if (!editor) return;
        // Picking 7 March and then cancelling a second picker leaves the field without a date.
        editor->state_.*half = std::move(picked);
        editor->redraw();
    });
}

void TagEditor::taskAction(int entry, TaskList::Action action) {
    if (!hasTag(state_)) return;
    // A copy of the shared pointer, so the task stays alive even if the action takes it out of the
    // list.
    const std::shared_ptr<TaskModel> task = tasks_->task(entry);
    // The box tells of the change, and the editor shows it then; a refused "done?" shows at
    // once why: the deadline passed since the entry was shown.
    switch (action) {
        case TaskList::Action::Done:
            if (!markTaskDone(*state_.tag, *task)) redraw();
            break;
        case TaskList::Action::Reopen:
            reopenTask(*state_.tag, *task);
            break;
        case TaskList::Action::Edit:
            // The state is filled first and redrawn next, so the form is visible and holds the
            // task's values before it is scrolled to and focused.
            startEditing(state_, task);
            redraw();
            // The form stands at the column's top, under the name.
            column_->ensureWidgetVisible(name_, 0, 0);
            // Comes second so that the form wins if the column is too low to show both.
            column_->ensureWidgetVisible(form_, 0, 0);
            form_->taskInput()->setFocus(Qt::OtherFocusReason);
            break;
        case TaskList::Action::Delete:
            deleteTask(*state_.tag, *task);
            break;
    }
}

// Searches the entries as the list shows them, because markEntry() takes a position in that list.
// The first entry with this uid is marked; if none has it, nothing changes.
void TagEditor::markTask(const std::string& uid) {
    if (!hasTag(state_)) return;
    for (int entry = 0; entry < tasks_->entryCount(); ++entry) {
        if (tasks_->task(entry)->uid == uid) {
            tasks_->markEntry(entry);
            return;
        }
    }
}

}  // namespace zephron
