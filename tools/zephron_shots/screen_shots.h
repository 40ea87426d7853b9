#pragma once
// Renders screens off screen, at a given window size, into PNG files.

#include <QSize>
#include <QString>
#include <QWidget>

namespace zephron {
class TagList;
}

namespace zephron::shots {

// Lets posted work (box events, store completions, username reads) run, then paints `screen`
// at `size` and writes it to `path`. Returns false when the file could not be written.
bool writeShot(QWidget& screen, QSize size, const QString& path);

// Moves the pointer onto row `index` of `rows`, as far as the list can tell.
void pointAt(zephron::TagList& rows, int index);

}  // namespace zephron::shots
