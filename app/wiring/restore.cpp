/*
 * Replaces the data in use with a snapshot's, as a chain of futures between two halves of work on
 * the window. The first half blocks input and lets go of whatever shows or holds the old data;
 * then the boxes are closed, restored and reopened, and the second half rebuilds the screen and
 * reports. The restore's outcome, good or bad, is carried through the reopening to the toast and
 * the returned future. The release and resume callbacks are shared by the whole process and are
 * expected from setBoxHolders beforehand.
 */
#include "wiring/restore.h"

#include <zorv/write_failure.h>
#include <zorv/zorv.h>

#include <QPointer>
#include <string>

#include "features/boxes/boxes.h"
#include "features/boxes/record_identities.h"
#include "features/managespace/ui/backups_dialog.h"
#include "features/managespace/ui/managespace.h"
#include "features/notifications/deadline_notifications.h"
#include "records/box_list.h"
#include "records/change_history.h"
#include "records/local_time.h"
#include "uikit/app_clock.h"
#include "uikit/dialog_frame.h"
#include "uikit/toast.h"
#include "wiring/box_open_failure.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

// Made on first use with both callbacks empty, which is why each is tested before it is called.
BoxHolders& boxHolders() {
    static BoxHolders holders;
    return holders;
}

void tellRestored(Navigator& navigator, const zorv::Snapshot& restored,
                  const zorv::Snapshot& before) {
    Toast::open(
        navigator,
        QStringLiteral("Restored the backup of %1; what was there before is the backup of %2")
            .arg(snapshotDateText(restored.time), snapshotDateText(before.time)),
        QStringLiteral("Close"), [] {});
}

void tellNotRestored(Navigator& navigator, const std::exception_ptr& error) {
    Toast::open(
        navigator,
        QStringLiteral("Not restored: %1").arg(QString::fromStdString(zorv::failureReason(error))),
        QStringLiteral("Close"), [] {});
}

}  // namespace

void setBoxHolders(BoxHolders holders) { boxHolders() = std::move(holders); }

zorv::Future<zorv::Snapshot> restoreBackup(Navigator& navigator, const zorv::Snapshot& snapshot,
                                           ScreenFactory screen) {
    zorv::ZorvImpl& store = zorv::Zorv();
    navigator.setEnabled(false);
    // Repeats until no dialog is left, which also takes away the Backups dialog the restore was
    // chosen in.
    while (navigator.dismissTopDialog()) {
    }
    if (Toast* toast = Toast::current(navigator)) toast->dismiss();
    changeHistory().clear();
    // Must come before closeListedBoxes: a box still held elsewhere would keep its file from being
    // replaced.
    if (boxHolders().release) boxHolders().release();

    const auto now =
        std::chrono::system_clock::time_point(instantOf(appClock().now()).time_since_epoch());
    const zorv::Future<zorv::Snapshot> restored = closeListedBoxes().then(
        [&store, name = snapshot.name, now] { return store.restoreSnapshot(name, now); });
    // A promise of its own, because `restored` completes when the store is done, while the caller
    // is to wait until the screen is in place.
    zorv::Promise<zorv::Snapshot> promise(store.executor());
    restored.onComplete([promise, snapshot, screen = std::move(screen),
                         navigator = QPointer<Navigator>(&navigator)](
                            const zorv::Future<zorv::Snapshot>& outcome) mutable {
        // Opened again whether the restore went through or not.
        openEveryBox(zorv::Zorv(), zorv::Zorv().executor())
            .onComplete([promise, snapshot, screen, navigator,
                         outcome](const zorv::Future<void>& reopened) mutable {
                if (reopened.hasError()) {
                    promise.setError(reopened.error());
                    return;
                }
                // The snapshot taken first keeps the files as they were.
                missingIdentities().writeBack(zorv::Zorv().executor());
                // Only now are the boxes open again for the holders to take up.
                if (boxHolders().resume) boxHolders().resume();
                if (navigator) {
                    // Enabled before focus is given back, as a disabled widget cannot take the
                    // focus.
                    navigator->setEnabled(true);
                    // The factory runs only here, so the new screen is built on the reopened
                    // boxes.
                    navigator->replace(screen());
                    navigator->giveFocusBack();
                    if (outcome.hasError()) {
                        tellNotRestored(*navigator, outcome.error());
                    } else {
                        tellRestored(*navigator, snapshot, outcome.get());
                    }
                }
                // Comes last, and also when the window has gone meanwhile, so the future completes
                // either way with the restore's snapshot or error.
                promise.completeFrom(outcome);
            });
    });
    return promise.future();
}

void showBackups(QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) return;
    auto dialog =
        std::make_unique<BackupsDialog>([](QWidget* from, const zorv::Snapshot& snapshot) {
            if (Navigator* shownIn = Navigator::of(from)) {
                // The returned future is dropped: the toast tells the user how the restore ended.
                restoreBackup(*shownIn, snapshot, [] { return manageSpaceScreen(); });
            }
        });
    navigator->showDialog(
        std::make_unique<DialogFrame>(std::move(dialog), BackupsDialog::kPanelSize));
}

}  // namespace zephron
