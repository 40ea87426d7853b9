#pragma once
// The app's scroll bars, and the scrolling area of its lists.
//
// Every scroll bar of the app has one look: thin, a green handle on what lies beneath, no arrow
// buttons, shown only when there is something to scroll. The lists' area adds no frame, no
// background of its own and no horizontal scrolling; its widget is sized by its owner.

#include <QScrollArea>

namespace zephron {

// Gives `area`'s vertical scroll bar the app's look.
void useAppScrollBar(QAbstractScrollArea& area);

QScrollArea* makeListScrollArea(QWidget* content, QWidget* parent);

}  // namespace zephron
