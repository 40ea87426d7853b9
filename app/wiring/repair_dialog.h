#pragma once
// Tells the user, in a dialog in the program's own look, which boxes the store repaired while the
// program started and where it kept what it cut: once, after the window is on screen.

#include <QStringList>

class QWidget;

namespace zephron {

// Shows `notices` (one per repaired box) over the screen that holds `context`; shows nothing
// when there are none.
void showRepairNotices(QWidget* context, const QStringList& notices);

// Once the store's queued file work has run (the boxes the screens open as they start
// included), shows what the store repaired so far over the screen that holds `context`.
void tellRepairsOnceOpened(QWidget* context);

}  // namespace zephron
