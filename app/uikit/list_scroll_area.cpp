#include "uikit/list_scroll_area.h"

#include <QScrollBar>

namespace zephron {

void useAppScrollBar(QAbstractScrollArea& area) {
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Styled alone: a style sheet on the area would restyle everything in it, at a high cost.
    area.verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #0C911A; border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

QScrollArea* makeListScrollArea(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useAppScrollBar(*area);
    // The list takes the keyboard, not the area around it.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    area->setWidget(content);
    // Setting the widget turns its background on; the page's background shows through instead.
    content->setAutoFillBackground(false);
    return area;
}

}  // namespace zephron
