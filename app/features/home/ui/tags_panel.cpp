/*
 * Frames the tag list and switches between it and a link when there are no tags. showTags passes
 * the rows to the list, then places the children again if the row count or list height changed; a
 * resize places them too. The layout follows the stored list height, not the panel's own, so
 * whoever sizes the panel should use heightFor with the same value.
 */
#include "features/home/ui/tags_panel.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "constants.h"
#include "features/home/ui/tag_list.h"
#include "text_styles.h"
#include "uikit/fading_text.h"
#include "uikit/list_scroll_area.h"
#include "uikit/paths.h"
#include "uikit/text_link.h"

namespace zephron {
namespace {

constexpr int kBorderWidth = 2;
constexpr qreal kTopRightRadius = 30;
constexpr int kHeadingHeight = 36;
constexpr int kHeadingIndent = 16;
constexpr int kRuleWidth = 2;
// 2 + 36 + 2 puts the list's top at 40, just under the rule.
constexpr int kListTop = kBorderWidth + kHeadingHeight + kRuleWidth;

}  // namespace

TagsPanel::TagsPanel(QWidget* parent)
    : QWidget(parent),
      heading_(
          new FadingText(textFont(TextFamily::KronaOne, 20), bright_green, Qt::AlignLeft, this)),
      manageSpaceLink_(new TextLink(QStringLiteral("Go to manage space"),
                                    textFont(TextFamily::Amiko, 15, 800), bright_green, this)),
      list_(new TagList) {
    setAccessibleName(QStringLiteral("Tags panel"));
    heading_->setText(QStringLiteral("TAGS"));
    scroller_ = makeListScrollArea(list_, this);
}

// A list 200 high needs a panel of 40 + 200 + 2 = 242.
int TagsPanel::heightFor(int listHeight) { return kListTop + listHeight + kBorderWidth; }

void TagsPanel::showTags(int count, std::function<QString(int)> nameAt, std::optional<int> hovered,
                         int listHeight) {
    // Compared before the list takes the new count, after which the two would always match.
    const bool countChanged = count != list_->rowCount();
    list_->showTags(count, std::move(nameAt), hovered);
    // The count matters as well as the height, since it sets the list's full height and whether a
    // scroll bar needs room.
    if (countChanged || listHeight != listHeight_) {
        listHeight_ = listHeight;
        placeChildren();
    }
    // Shown once placed: a child shown before it has a size is first sized to its hint, which
    // measures text in a font the page never draws.
    manageSpaceLink_->setVisible(count == 0);
    scroller_->setVisible(count != 0);
}

void TagsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TagsPanel::placeChildren() {
    const int inner = width() - 2 * kBorderWidth;
    heading_->setGeometry(kBorderWidth + kHeadingIndent, kBorderWidth, inner - 2 * kHeadingIndent,
                          kHeadingHeight);
    const QRect listArea(kBorderWidth, kListTop, inner, listHeight_);
    // Bounding the hint to the list area keeps a wide link from spilling over the border once
    // centred.
    QRect link(QPoint(), manageSpaceLink_->sizeHint().boundedTo(listArea.size()));
    link.moveCenter(listArea.center());
    manageSpaceLink_->setGeometry(link);
    scroller_->setGeometry(listArea);
    const int rowsHeight = list_->rowCount() * TagList::kRowHeight;
    // Five rows are 215 high, so a list 200 high gives up the scroll bar's width, while four rows,
    // at 172, use the full inner width.
    const int scrollBar =
        rowsHeight > listHeight_ ? scroller_->verticalScrollBar()->sizeHint().width() : 0;
    // The list gets its full height and the scroll area shows a part of it; the lower bound stops
    // a very narrow panel from giving a negative width.
    list_->resize(std::max(0, inner - scrollBar), rowsHeight);
}

void TagsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen width, 1, keeps the border from being cut off at the widget's edge.
    const qreal inset = kBorderWidth / 2.0;
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRectPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                     {.topRight = kTopRightRadius - inset}));
    // The rule covers y from 38 to 40, ending where the list begins, and stops short of the side
    // borders.
    painter.fillRect(
        QRect(kBorderWidth, kBorderWidth + kHeadingHeight, width() - 2 * kBorderWidth, kRuleWidth),
        green);
}

}  // namespace zephron
