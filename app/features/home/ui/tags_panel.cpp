#include "features/home/ui/tags_panel.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "constants.h"
#include "features/home/ui/fading_text.h"
#include "features/home/ui/list_scroll_area.h"
#include "features/home/ui/tag_row.h"
#include "shell/paths.h"
#include "text_styles.h"

namespace zephron {
namespace {

constexpr int kBorderWidth = 2;
constexpr qreal kTopRightRadius = 30;
constexpr int kHeadingHeight = 36;
constexpr int kHeadingIndent = 16;
constexpr int kRuleWidth = 2;
constexpr int kListTop = kBorderWidth + kHeadingHeight + kRuleWidth;

}  // namespace

TagsPanel::TagsPanel(QWidget* parent)
    : QWidget(parent),
      heading_(new FadingText(textFont(TextFamily::KronaOne, 20), bright_green, Qt::AlignLeft,
                              this)),
      manageSpaceLink_(new FadingText(textFont(TextFamily::Amiko, 15, 800), bright_green,
                                      Qt::AlignHCenter, this)),
      rowsHost_(new QWidget) {
    heading_->setText(QStringLiteral("TAGS"));
    manageSpaceLink_->setText(QStringLiteral("Go to manage space"));
    list_ = makeListScrollArea(rowsHost_, this);
}

int TagsPanel::heightFor(int listHeight) { return kListTop + listHeight + kBorderWidth; }

TagRow* TagsPanel::row(int index) const {
    return index >= 0 && index < shownRows_ ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

TagRow* TagsPanel::pooledRow(int index) {
    while (static_cast<int>(rows_.size()) <= index) {
        const int position = static_cast<int>(rows_.size());
        auto* row = new TagRow(rowsHost_);
        connect(row, &TagRow::pointerEntered, this, [this, position] { emit rowEntered(position); });
        connect(row, &TagRow::pointerLeft, this, &TagsPanel::rowLeft);
        rows_.push_back(row);
    }
    return rows_[static_cast<std::size_t>(index)];
}

void TagsPanel::showTags(const std::vector<QString>& names, std::optional<int> hovered,
                         int listHeight) {
    const int count = static_cast<int>(names.size());
    const bool countChanged = count != shownRows_;
    for (int i = 0; i < count; ++i) {
        TagRow* row = pooledRow(i);
        row->showTag(names[static_cast<std::size_t>(i)], hovered == i);
        if (i >= shownRows_) row->show();
    }
    for (int i = count; i < shownRows_; ++i) rows_[static_cast<std::size_t>(i)]->hide();
    shownRows_ = count;
    manageSpaceLink_->setVisible(count == 0);
    list_->setVisible(count > 0);
    if (countChanged || listHeight != listHeight_) {
        listHeight_ = listHeight;
        placeChildren();
    }
}

void TagsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TagsPanel::placeChildren() {
    const int inner = width() - 2 * kBorderWidth;
    heading_->setGeometry(kBorderWidth + kHeadingIndent, kBorderWidth,
                          inner - 2 * kHeadingIndent, kHeadingHeight);
    const QRect listArea(kBorderWidth, kListTop, inner, listHeight_);
    manageSpaceLink_->setGeometry(listArea);
    list_->setGeometry(listArea);

    const int rowsHeight = shownRows_ * TagRow::kHeight;
    const int scrollBar = rowsHeight > listHeight_ ? list_->verticalScrollBar()->sizeHint().width() : 0;
    const int hostWidth = std::max(0, inner - scrollBar);
    rowsHost_->resize(hostWidth, rowsHeight);
    const int rowWidth = std::min(TagRow::kMaxWidth, hostWidth);
    for (int i = 0; i < shownRows_; ++i) {
        rows_[static_cast<std::size_t>(i)]->setGeometry(0, i * TagRow::kHeight, rowWidth,
                                                        TagRow::kHeight);
    }
}

void TagsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = kBorderWidth / 2.0;
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRectPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                     {.topRight = kTopRightRadius - inset}));
    painter.fillRect(QRect(kBorderWidth, kBorderWidth + kHeadingHeight, width() - 2 * kBorderWidth,
                           kRuleWidth),
                     green);
}

}  // namespace zephron
