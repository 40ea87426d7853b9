#pragma once
// The scrolling area of the home page's lists: no frame, no background of its own, a thin green
// scroll bar that shows only when the list is longer than the area, and no horizontal scrolling.
// Its widget is sized by its owner.

#include <QScrollArea>

namespace zephron {

QScrollArea* makeListScrollArea(QWidget* content, QWidget* parent);

}  // namespace zephron
