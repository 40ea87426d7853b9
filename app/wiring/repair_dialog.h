#pragma once
// Tells the user, in a dialog in the program's own look, which boxes the store repaired while the
// program started and where it kept what it cut, and what it found in the boxes and could not
// read (features/boxes/store_notices.h): once, after the window is on screen, and again for what
// is found later.

#include <QStringList>

class QWidget;

namespace zephron {

// Shows `notices` under `title` over the screen that holds `context`; shows nothing when there
// are none.
void showRepairNotices(QWidget* context, const QString& title, const QStringList& notices);

// Once the store's queued file work has run (the boxes the screens open as they start
// included), shows what the store repaired and what could not be read so far over the screen
// that holds `context`; then shows whatever cannot be read later as it is noted.
void tellRepairsOnceOpened(QWidget* context);

}  // namespace zephron
