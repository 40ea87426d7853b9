#pragma once
// The pictures of the menu and the management screens: the menu at its three size factors, the
// username dialog, the manage-space screen and the quote editor. Drives their real widgets as a
// user would.

#include <QSize>
#include <QString>

namespace zephron::shots {

// Before the demo data: the manage-space screen and the username dialog with nothing stored.
bool writeEmptyManagementShots(QSize size, const QString& outDir);

// With the demo data: the menu (at `size` and at heights of each size factor, and with an entry
// focused from the keyboard), the username dialog with the stored name, the manage-space screen
// with a name cut by its ellipsis, the Backups dialog and its question before a restore, and the
// quote editor for a new and for a stored quote.
bool writeManagementShots(QSize size, const QString& outDir);

}  // namespace zephron::shots
