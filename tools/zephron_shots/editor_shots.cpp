/*
 * Produces the editor's pictures by sending mouse clicks and key presses to real widgets, then
 * painting the window. A table pairs each file name with a function that brings a window into the
 * wanted state. Every picture gets a fresh Window, but they all share the open boxes, so what one
 * leaves in the data can be seen by those after it. The demo tags are fetched by position and must
 * be in the boxes first.
 */
#include "editor_shots.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "features/boxes/boxes.h"
#include "features/home/ui/find_overlay.h"
#include "features/home/ui/home.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/choice_box.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/tag_editor.h"
#include "features/tags/ui/tags.h"
#include "features/tags/ui/task_form.h"
#include "features/tags/ui/time_picker.h"
#include "features/tags/ui/value_wheel.h"
#include "screen_shots.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/navigator.h"
#include "uikit/text_link.h"
#include "wiring/screens.h"
#include "wiring/undo_controls.h"

namespace zephron::shots {
namespace {

using namespace std::chrono_literals;

// The window: a navigator on a home page, shown off screen, that tells of changes and takes
// them back as the program's window does.
struct Window {
    explicit Window(QSize size) {
        // Set before show(): the widgets then count as shown and are laid out, without a window
        // appearing.
        navigator.setAttribute(Qt::WA_DontShowOnScreen);
        navigator.resize(size);
        navigator.show();
        navigator.replace(homePage(), 0ms);
        new UndoControls(navigator);
    }
    ~Window() {
        // Closes the dialogs from the top down, until none is left, while the navigator still
        // exists.
        while (navigator.dismissTopDialog()) {
        }
    }

    // Opens the editor on `tag` (a new tag when null).
    TagEditor& openEditor(std::shared_ptr<TagModel> tag = nullptr) {
        // A null `tag` asks for a new one. The casts below are unchecked and rely on addTag
        // leaving a DialogFrame on top with a TagEditor as its content.
        addTag(navigator.currentScreen(), std::move(tag));
        return *static_cast<TagEditor*>(
            static_cast<DialogFrame*>(navigator.topDialog())->content());
    }
    template <class Dialog>
    Dialog& top() {
        // The caller must know that a Dialog is on top: the cast gives null for another type, and
        // the result is used at once.
        return *qobject_cast<Dialog*>(navigator.topDialog());
    }

    Navigator navigator;
};

// With no position given, QTest clicks the middle of the widget.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// A new tag's editor with the form filled in and a deadline picked.
void fillForm(Window& window, TagEditor& editor) {
    QTest::keyClicks(editor.nameInput(), QStringLiteral("Weekend"));
    // The click opens the task form, so it comes before the first use of taskForm().
    click(editor.addTaskButton());
    QTest::keyClicks(editor.taskForm()->taskInput(), QStringLiteral("Clean out the garage"));
    QTest::keyClicks(editor.taskForm()->descriptionInput(),
                     QStringLiteral("Keep the tools, give away the rest"));
    click(editor.taskForm()->dateField());
    // The click on the date field has put the picker on top. The reference is used only up to the
    // OK click, which ends the dialog.
    auto& date = window.top<DatePicker>();
    date.grid()->select(QDate(2024, 5, 18));
    click(date.okButton());
    click(editor.taskForm()->timeField());
    auto& time = window.top<TimePicker>();
    time.hourWheel()->setValue(10);
    time.minuteWheel()->setValue(30);
    click(time.okButton());
}

// The groceries' editor with a task added that repeats every month, reminded a day before, and
// scrolled to the end of its list, where that task's entry is.
TagEditor& addRepeatingTask(Window& window) {
    // Position 2 is "Groceries" in the demo data.
    TagEditor& editor = window.openEditor(Boxes::getTags().getAt(2));
    click(editor.addTaskButton());
    QTest::keyClicks(editor.taskForm()->taskInput(), QStringLiteral("Order the weekly box"));
    QTest::keyClicks(editor.taskForm()->descriptionInput(), QStringLiteral("Vegetables and eggs"));
    click(editor.taskForm()->dateField());
    auto& date = window.top<DatePicker>();
    // With the time below, the deadline is 2024-05-31 18:00, later than the fixed "now".
    date.grid()->select(QDate(2024, 5, 31));
    click(date.okButton());
    click(editor.taskForm()->timeField());
    auto& time = window.top<TimePicker>();
    time.hourWheel()->setValue(18);
    time.minuteWheel()->setValue(0);
    click(time.okButton());
    for (ChoiceBox* choice :
         {editor.taskForm()->repeatChoice(), editor.taskForm()->remindChoice()}) {
        choice->setCurrentIndex(4);
        // Setting the index from code does not make a combo box emit activated(), which Qt keeps
        // for choices by the user, so the signal is sent by hand to have the form react.
        emit choice->activated(4);
    }
    click(editor.taskForm()->addButton());
    QScrollBar* bar = editor.column()->verticalScrollBar();
    // Done after the task is added, so that the maximum already counts the new entry.
    bar->setValue(bar->maximum());
    return editor;
}

}  // namespace

bool writeTagEditorShots(QSize size, const QString& outDir) {
    struct Shot {
        const char* name;
        // Leaves the window as it should be painted; an open dialog stays open for the picture.
        std::function<void(Window&)> prepare;
    };
    const Shot shots[] = {
        {"tag-editor-new.png", [](Window& window) { window.openEditor(); }},
        {"tag-editor-form.png", [](Window& window) { fillForm(window, window.openEditor()); }},
        {"tag-editor-tasks.png",
         [](Window& window) {
             // The first demo tag has a finished, an expired and a coming task; one without a
             // deadline joins them.
             TagEditor& editor = window.openEditor(Boxes::getTags().getAt(0));
             click(editor.addTaskButton());
             QTest::keyClicks(editor.taskForm()->taskInput(), QStringLiteral("Find a new strap"));
             click(editor.taskForm()->addButton());
         }},
        {"date-picker.png",
         [](Window& window) {
             TagEditor& editor = window.openEditor();
             click(editor.addTaskButton());
             click(editor.taskForm()->dateField());
             // OK is not clicked, so the picker is still on top when the picture is taken.
             window.top<DatePicker>().grid()->select(QDate(2024, 5, 18));
         }},
        {"time-picker.png",
         [](Window& window) {
             TagEditor& editor = window.openEditor();
             click(editor.addTaskButton());
             click(editor.taskForm()->timeField());
         }},
        {"tag-editor-repeat.png", [](Window& window) { addRepeatingTask(window); }},
        {"tag-editor-edit.png",
         [](Window& window) {
             TaskList* tasks = addRepeatingTask(window).taskList();
             // Counted from the end, so the entry just added is found however many tasks the tag
             // already holds.
             const int last = tasks->entryCount() - 1;
             // The actions are areas painted within the list rather than widgets, so the click is
             // aimed at the middle of the entry's rectangle.
             QTest::mouseClick(tasks, Qt::LeftButton, {},
                               tasks->actionRect(last, TaskList::Action::Edit).center());
         }},
        {"find.png",
         [](Window& window) {
             // The cast holds because Window puts a home page in the navigator and nothing has
             // replaced it here.
             auto* page = static_cast<HomePage*>(window.navigator.currentScreen());
             page->openFind();
             QTest::keyClicks(page->findOverlay()->field(), QStringLiteral("the"));
         }},
        {"missing-field.png", [](Window& window) { click(window.openEditor().saveButton()); }},
        {"undo-toast.png",
         [](Window& window) {
             // A task of the first demo tag deleted: the toast offers to take it back.
             TaskList* tasks = window.openEditor(Boxes::getTags().getAt(0)).taskList();
             // Deletes the second entry. This picture stands last in the table, so no other
             // picture here is taken after the deletion.
             QTest::mouseClick(tasks, Qt::LeftButton, {},
                               tasks->actionRect(1, TaskList::Action::Delete).center());
         }},
    };
    for (const Shot& shot : shots) {
        // Built anew for each picture and destroyed at the end of the round, so no dialog or toast
        // carries over.
        Window window(size);
        shot.prepare(window);
        const QString path = QDir(outDir).filePath(QString::fromLatin1(shot.name));
        // The first failure ends the run; pictures already written stay, and their paths have been
        // printed.
        if (!writeShot(window.navigator, size, path)) return false;
        std::printf("%s\n", qPrintable(path));
    }
    return true;
}

}  // namespace zephron::shots
