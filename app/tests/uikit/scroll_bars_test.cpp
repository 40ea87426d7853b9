// Every scroll bar of the app in its look, thin and green on what lies beneath, never the
// toolkit's light grey one with arrow buttons: in the dialogs' inputs, the tag editor's column,
// the task inputs and the lists.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "constants.h"
#include "editor_fixture.h"
#include "features/managespace/ui/manage_column.h"
#include "features/managespace/ui/managespace.h"
#include "features/quotes/ui/add_quote.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/task_form.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "widget_image.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;
using storetest::makeTask;

class ScrollBarsTest : public EditorTest {};

// Each place is a lambda run only when its turn comes, so its screen or dialog is opened just
// before its bar is measured and gone before the next one opens. The bar is then judged by its
// painted pixels.
TEST_F(ScrollBarsTest, EveryScrollBarIsThinAndGreen) {
    navigator_.resize(1024, 640);
    // Eight tasks make the tag "Busy" taller than the editor column, and forty more tags overflow
    // the tags column. The window is kept at 640 high so that both need a bar.
    std::vector<std::shared_ptr<TaskModel>> tasks;
    for (int i = 0; i < 8; ++i) tasks.push_back(makeTask("none"));
    const auto tag = makeTag("Busy", tasks);
    addTag(tag);
    for (int i = 0; i < 40; ++i) addTag(makeTag("Tag " + std::to_string(i)));

    struct Case {
        const char* name;
        // Shows the place with more than fits, and gives its scroll bar.
        std::function<QScrollBar*()> overflow;
    };
    const QString lines = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix");
    const Case cases[] = {
        {"quote field",
         [&] {
             addQuote(navigator_.currentScreen());
             auto* frame = static_cast<DialogFrame*>(navigator_.topDialog());
             auto* field = static_cast<QPlainTextEdit*>(
                 static_cast<FieldDialog*>(frame->content())->field()->editor());
             // The text has no newline at its end, so the copies join as "sixone": six copies hold
             // 30 newlines, which makes 31 lines.
             field->setPlainText(lines.repeated(6));
             return field->verticalScrollBar();
         }},
        {"task input",
         [&] {
             TagEditor* editor = open(tag);
             QTest::mouseClick(editor->addTaskButton(), Qt::LeftButton);
             editor->taskForm()->taskInput()->setPlainText(lines);
             return editor->taskForm()->taskInput()->verticalScrollBar();
         }},
        {"editor column", [&] { return open(tag)->column()->verticalScrollBar(); }},
        {"tags column",
         [&] {
             navigator_.replace(manageSpaceScreen(), 0ms);
             auto* screen = static_cast<ManageSpacce*>(navigator_.currentScreen());
             return screen->tagsColumn()->scrollArea()->verticalScrollBar();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollBar* bar = c.overflow();
        // The bar is fetched before the new layout has settled; pending events must run before its
        // visibility and width mean anything.
        QCoreApplication::processEvents();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_LE(bar->width(), 8);
        const QImage painted = paintedAlone(bar);
        int handle = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QColor seen = painted.pixelColor(x, y);
                if (seen.alpha() == 0) continue;
                // Strong red together with strong blue marks a light grey: (200, 200, 200) fails,
                // while a green with little red or blue passes. Transparent pixels were skipped
                // above.
                EXPECT_FALSE(seen.red() > 120 && seen.blue() > 120) << "grey at " << x << "," << y;
                if (seen == green) ++handle;
            }
        }
        EXPECT_GT(handle, 0) << "no green handle";
        // Dismisses until no dialog is left, then runs the pending deletions. The bar may be gone
        // after this, so it must not be used again.
        while (navigator_.dismissTopDialog()) {
        }
        runDeferredDeletes();
    }
    navigator_.resize(1920, 1080);
}

}  // namespace
}  // namespace zephron
