#pragma once
// Sheets of the home page's elements at chosen moments and in chosen states, each a row or
// column of labelled crops of the page as it is painted:
//   home-quote.png     the quote card with each demo quote and without quotes
//   home-reminder.png  the quick reminder mid-typing, complete, and typing the next task
//   home-progress.png  the progress indicator empty and for tags 0 %, 66 % and 100 % done
//   dial-turn.png      the dial through a clockwise quarter turn and midway anticlockwise
// The demo data must be in the boxes; `clock` is the app clock in place, moved on as needed.

#include <QSize>
#include <QString>

namespace zephron {
class ManualClock;
}

namespace zephron::shots {

// Writes the four sheets into `outDir`, printing each path. Returns false when one could not be
// written.
bool writeHomeElementShots(const QString& outDir, QSize size, ManualClock& clock);

}  // namespace zephron::shots
