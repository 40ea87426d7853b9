#pragma once
// The tag editor's pictures: a new tag, the new-task form with a deadline picked, the entries of
// every status, a repeating task's entry and the form editing it, Find over the home page with
// results, the two pickers, the missing-field notice and the toast after a task was deleted, each
// over the home page at `size`.
// Drives the editor's real widgets as a user would. Needs the demo data in the boxes.

#include <QSize>
#include <QString>

namespace zephron::shots {

// Writes the pictures into `outDir` and prints their paths; false when one could not be written.
bool writeTagEditorShots(QSize size, const QString& outDir);

}  // namespace zephron::shots
