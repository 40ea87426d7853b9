/*
 * Stacks a heading, an add tile and a scrolled list by hand, without a layout. The list's height
 * follows from its rows, so new rows and a resize of the column both end in placeList.
 */
#include "features/managespace/ui/manage_column.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "constants.h"
#include "features/managespace/ui/tile.h"
#include "text_styles.h"
#include "uikit/list_scroll_area.h"

namespace zephron {

ManageColumn::ManageColumn(const QString& heading, int headingSize, const QString& addLabel,
                           const QString& listName, QWidget* parent)
    : QWidget(parent),
      heading_(new QLabel(heading, this)),
      addTile_(new AddTile(addLabel, this)),
      list_(new RecordList(listName)) {
    setAccessibleName(heading);
    heading_->setFont(textFont(TextFamily::KronaOne, headingSize));
    QPalette palette = heading_->palette();
    palette.setColor(QPalette::WindowText, bright_green);
    heading_->setPalette(palette);
    heading_->setAlignment(Qt::AlignCenter);
    scroller_ = makeListScrollArea(list_, this);
}

void ManageColumn::showRows(std::vector<RecordRow> rows) {
    list_->showRows(std::move(rows));
    placeList();
}

void ManageColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    heading_->setGeometry(0, 0, width(), kHeadingHeight);
    addTile_->setGeometry(
        QRect(QPoint((width() - kTileSize.width()) / 2, kHeadingHeight), kTileSize));
    // The list starts at 44 + 30 + 10 = 84. A column lower than that gets a scroll area of height
    // 0, not a negative one.
    const int listTop = kHeadingHeight + kTileSize.height() + kGap;
    scroller_->setGeometry(0, listTop, width(), std::max(0, height() - listTop));
    placeList();
}

// Takes the height from the list's size hint, which grows with its rows: 20 rows of pitch 40 give
// 800. The hint must already count the new rows when this runs.
void ManageColumn::placeList() {
    // The tiles keep their width; a scroll bar, when one shows, stands beside them.
    list_->resize(kTileSize.width(), list_->sizeHint().height());
}

}  // namespace zephron
