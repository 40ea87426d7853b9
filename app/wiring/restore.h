#pragma once
// Putting a backup's data in place of the data in use, while the program runs.
//
// A restore closes every box the program opens (the store replaces box files only while no one
// holds them), has the store restore the snapshot after taking a snapshot of what is there, opens
// the boxes again and rebuilds the screen it started from, so that every screen shows the restored
// data at once. The change history is cleared: its changes are about records that are gone; a
// restore is undone by restoring the snapshot taken just before it, which the toast names. Input
// to the window waits meanwhile. A failed restore leaves the data as it was, opens it again and
// says why.

#include <zorv/future.h>
#include <zorv/snapshots.h>

#include <functional>

#include "uikit/navigator.h"

class QWidget;

namespace zephron {

// What holds boxes outside the screens (the deadline notifications): let go of before a restore
// closes the boxes, taken up again once they are open.
struct BoxHolders {
    std::function<void()> release;
    std::function<void()> resume;
};
// The holders of this run; none by default.
void setBoxHolders(BoxHolders holders);

// Restores `snapshot` as described above; `screen` makes the screen shown afterwards. The future
// completes once that screen is in place, with the snapshot of what was there before, or the
// error that stopped the restore.
zorv::Future<zorv::Snapshot> restoreBackup(Navigator& navigator, const zorv::Snapshot& snapshot,
                                           ScreenFactory screen);

// The Backups dialog over the screen that holds `context`; its restore rebuilds manage space.
void showBackups(QWidget* context);

}  // namespace zephron
