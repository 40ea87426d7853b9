#pragma once
// Renders screens off screen, at a given window size, into PNG files.

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

namespace zephron {
class HomePage;
class TagList;
}  // namespace zephron

namespace zephron::shots {

// A new home page at `size`, shown (never on a screen) so that it is laid out and takes pointer
// events like a window.
std::unique_ptr<HomePage> showHomePage(QSize size);

// Lets posted work (box events, store completions, username reads) run, then paints `screen`
// at `size`.
QImage paintScreen(QWidget& screen, QSize size);

// paintScreen, written to `path`. Returns false when the file could not be written.
bool writeShot(QWidget& screen, QSize size, const QString& path);

// Moves the pointer onto row `index` of `rows`, as far as the list can tell.
void pointAt(zephron::TagList& rows, int index);

}  // namespace zephron::shots
