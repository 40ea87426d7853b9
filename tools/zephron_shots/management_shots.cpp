/*
 * Renders a table of named scenes to image files. Each row pairs a factory for a new screen with
 * an optional step that drives the live widgets into the state to picture. For every row,
 * writeShots puts the screen into a Navigator of its own, runs the step, paints the result and
 * closes what dialogs are left. The rows work on one shared store, so data that one row writes is
 * there for the later ones: the snapshots made for the first Backups picture serve the second. The
 * first failure ends the run.
 */
#include "management_shots.h"

#include <zorv/zorv.h>

#include <QDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "features/boxes/boxes.h"
#include "features/managespace/ui/backups_dialog.h"
#include "features/managespace/ui/manage_column.h"
#include "features/managespace/ui/managespace.h"
#include "features/managespace/ui/record_list.h"
#include "features/menu/ui/change_username.h"
#include "features/menu/ui/menu.h"
#include "features/quotes/ui/add_quote.h"
#include "records/event_loop_wait.h"
#include "screen_shots.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "uikit/navigator.h"
#include "wiring/restore.h"
#include "wiring/screens.h"

namespace zephron::shots {
namespace {

using namespace std::chrono_literals;

struct Shot {
    // File name inside the output directory. Its extension also picks the image format, as the
    // image is saved without naming one.
    const char* name;
    QSize size;  // empty for the run's size
    std::function<std::unique_ptr<QWidget>()> screen;
    // May be empty. It runs after the screen is in place and, with showsFocus, once the window is
    // active, so it can move the focus at once.
    std::function<void(Navigator&)> prepare;
    // The focus is shown only in the active window, which needs a window shown on the screen.
    bool showsFocus = false;
};

std::unique_ptr<QWidget> menu() { return menuScreen(); }
std::unique_ptr<QWidget> manageSpace() { return manageSpaceScreen(); }

void openUsernameDialog(Navigator& navigator) {
    changeUsername(navigator.currentScreen());
    // The dialog shows once the box "user" is open.
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    // Runs what the opened box has posted to the event loop, so that callers can take topDialog()
    // straight after this call.
    QCoreApplication::processEvents();
}

// The Backups dialog over manage space, on two snapshots of the demo data (taken once), with
// every count shown.
BackupsDialog* openBackupsDialog(Navigator& navigator) {
    zorv::ZorvImpl& store = zorv::Zorv();
    // Snapshots are written only when there are none, so a second call shows the same two rather
    // than adding more.
    if (waitOnEventLoop(store.listSnapshots()).empty()) {
        const auto now = std::chrono::system_clock::now();
        waitOnEventLoop(store.writeSnapshot(now - 24h * 3));
        waitOnEventLoop(store.writeSnapshot(now - 24h));
    }
    showBackups(navigator.currentScreen());
    // The casts are unchecked: the Backups dialog must be the topmost one as soon as showBackups
    // returns.
    auto* dialog =
        static_cast<BackupsDialog*>(static_cast<DialogFrame*>(navigator.topDialog())->content());
    // Declared before `listening` and so destroyed after it: the connection is gone before the
    // flag its lambda writes to.
    bool counted = false;
    const QObject listening;  // ends the connection with the wait
    // Connected before the event loop runs again, so a count that finishes through the loop is not
    // missed.
    QObject::connect(dialog, &BackupsDialog::counted, &listening, [&counted] { counted = true; });
    // Shown as it stands should the counting not finish.
    static_cast<void>(QTest::qWaitFor([&counted] { return counted; }));
    return dialog;
}

// Works through [begin, end) in order and returns false at the first shot that fails; files
// already written stay. `outDir` must exist, since saving does not create it.
bool writeShots(const Shot* begin, const Shot* end, QSize size, const QString& outDir) {
    for (const Shot* shot = begin; shot != end; ++shot) {
        // A `{}` in a table is QSize(-1, -1), which counts as empty and takes the run's size,
        // while {1280, 643} is kept as it is.
        const QSize shotSize = shot->size.isEmpty() ? size : shot->size;
        Navigator navigator;
        // Has to be set before show(), which would otherwise put the window on the screen.
        navigator.setAttribute(Qt::WA_DontShowOnScreen, !shot->showsFocus);
        navigator.resize(shotSize);
        navigator.show();
        navigator.replace(shot->screen(), 0ms);
        if (shot->showsFocus) {
            navigator.activateWindow();
            if (!QTest::qWaitForWindowActive(&navigator)) return false;
        }
        if (shot->prepare) shot->prepare(navigator);
        const QString path = QDir(outDir).filePath(QString::fromLatin1(shot->name));
        const bool written = writeShot(navigator, shotSize, path);
        // Closes stacked dialogs one at a time until none is left. This comes before the check of
        // `written`, so a failed shot is cleared up too.
        while (navigator.dismissTopDialog()) {
        }
        if (!written) return false;
        std::printf("%s\n", qPrintable(path));
    }
    return true;
}

}  // namespace

bool writeEmptyManagementShots(QSize size, const QString& outDir) {
    const Shot shots[] = {
        {"manage-space-empty.png", {}, manageSpace, {}},
        {"username-empty.png", {}, menu, openUsernameDialog},
    };
    return writeShots(std::begin(shots), std::end(shots), size, outDir);
}

bool writeManagementShots(QSize size, const QString& outDir) {
    const Shot shots[] = {
        {"menu.png", {}, menu, {}},
        {"menu-factor-3.png", {1280, 643}, menu, {}},
        {"menu-factor-4.png", {1280, 700}, menu, {}},
        {"menu-factor-5.png", {1920, 1080}, menu, {}},
        {"menu-keyboard.png",
         {},
         menu,
         [](Navigator& navigator) {
             // Unchecked cast, valid because this row's factory is `menu`; the rows below rely on
             // their own factories in the same way.
             auto* shown = static_cast<MenuScreen*>(navigator.currentScreen());
             shown->entry(MenuScreen::Entry::Workspace)->setFocus(Qt::TabFocusReason);
             // Focus is drawn once the keyboard is in use.
             QTest::keyClick(shown->entry(MenuScreen::Entry::Workspace), Qt::Key_Shift);
         },
         true},
        {"username.png",
         {},
         menu,
         [](Navigator& navigator) {
             openUsernameDialog(navigator);
             auto* frame = static_cast<DialogFrame*>(navigator.topDialog());
             QWidget* field = static_cast<FieldDialog*>(frame->content())->field()->editor();
             field->setFocus(Qt::TabFocusReason);
             // End puts the cursor behind the stored name and drops a selection that focusing by
             // Tab may have made.
             QTest::keyClick(field, Qt::Key_End);
         },
         true},
        {"manage-space.png",
         {},
         manageSpace,
         [](Navigator& navigator) {
             auto* shown = static_cast<ManageSpacce*>(navigator.currentScreen());
             RecordList* quotes = shown->quotesColumn()->list();
             quotes->setFocus(Qt::TabFocusReason);
             QTest::keyClick(quotes, Qt::Key_Down);
         },
         true},
        {"quote-new.png",
         {},
         manageSpace,
         [](Navigator& navigator) {
             addQuote(navigator.currentScreen());
             auto* frame = static_cast<DialogFrame*>(navigator.topDialog());
             QWidget* field = static_cast<FieldDialog*>(frame->content())->field()->editor();
             field->setFocus(Qt::TabFocusReason);
             // Typed key by key instead of set as text, so the field's own input handling runs,
             // including for the Return between the two parts.
             QTest::keyClicks(field, QStringLiteral("Every hero starts with a single turn"));
             QTest::keyClick(field, Qt::Key_Return);
             QTest::keyClicks(field, QStringLiteral("of the dial."));
         },
         true},
        {"backups.png",
         {},
         manageSpace,
         [](Navigator& navigator) { openBackupsDialog(navigator); },
         true},
        {"backups-confirm.png",
         {},
         manageSpace,
         [](Navigator& navigator) {
             // front() needs at least one row, which the snapshots ensured by openBackupsDialog
             // provide. The click only raises the question; nothing answers it, so no restore is
             // confirmed before writeShots dismisses the dialogs.
             openBackupsDialog(navigator)->rows().front()->restoreButton()->click();
         },
         true},
        {"quote-edit.png",
         {},
         manageSpace,
         [](Navigator& navigator) {
             // Needs at least one stored quote, as index 0 is read without a check.
             addQuote(navigator.currentScreen(), Boxes::getQuotes().getAt(0));
         }},
    };
    return writeShots(std::begin(shots), std::end(shots), size, outDir);
}

}  // namespace zephron::shots
