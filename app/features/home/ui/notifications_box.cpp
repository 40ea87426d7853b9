#include "features/home/ui/notifications_box.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "constants.h"
#include "features/home/ui/fading_text.h"
#include "features/home/ui/list_scroll_area.h"
#include "features/home/ui/notification_icons.h"
#include "text_styles.h"

namespace zephron {
namespace {

constexpr int kBorderWidth = 1;
constexpr int kHeadingHeight = 30;
constexpr int kIndent = 10;
constexpr int kIconGap = 6;
constexpr int kRowPadding = 8;
constexpr int kTextWeight = 600;

QFont entryFont(int size) { return textFont(TextFamily::Default, size, kTextWeight); }

}  // namespace

NotificationList::NotificationList(QWidget* parent) : QWidget(parent) {}

bool NotificationList::showNotifications(const std::vector<Notification>& notifications,
                                         const HomeMetrics& metrics) {
    const int oldHeight = rowCount() * rowHeight_;
    if (notifications == entries_ && metrics.notificationIconSize == iconSize_ &&
        metrics.notificationTextSize == textSize_ &&
        metrics.showsDeadlineText == showsDeadlineText_) {
        return false;
    }
    entries_ = notifications;
    iconSize_ = metrics.notificationIconSize;
    textSize_ = metrics.notificationTextSize;
    showsDeadlineText_ = metrics.showsDeadlineText;
    rowHeight_ = std::max(iconSize_, QFontMetrics(entryFont(textSize_)).height()) + kRowPadding;
    update();
    return rowCount() * rowHeight_ != oldHeight;
}

NotificationLook NotificationList::look(int index) const {
    const Notification& entry = entries_[static_cast<std::size_t>(index)];
    return {entry.kind, QString::fromLatin1(notificationLabel(entry.kind)),
            showsDeadlineText_ ? QString::fromStdString(notificationDeadlineText(entry)) : QString(),
            entry.kind == NotificationKind::DueToday ? orange : red};
}

void NotificationList::paintEvent(QPaintEvent* event) {
    if (rowHeight_ <= 0) return;
    QPainter painter(this);
    painter.setFont(entryFont(textSize_));
    const int first = std::max(0, event->rect().top() / rowHeight_);
    const int last = std::min(rowCount() - 1, event->rect().bottom() / rowHeight_);
    for (int i = first; i <= last; ++i) {
        const NotificationLook shown = look(i);
        const QRect row(0, i * rowHeight_, width(), rowHeight_);
        const QRectF icon(kIndent, row.top() + (rowHeight_ - iconSize_) / 2.0, iconSize_, iconSize_);
        if (shown.kind == NotificationKind::DueToday) {
            paintAlertSymbol(painter, icon, shown.colour);
        } else {
            paintDangerSymbol(painter, icon, shown.colour);
        }
        painter.setPen(shown.colour);
        const QRect text = row.adjusted(kIndent + iconSize_ + kIconGap, 0, -kIndent, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown.label);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, shown.deadlineText);
    }
}

NotificationsBox::NotificationsBox(QWidget* parent)
    : QWidget(parent),
      heading_(new FadingText(textFont(TextFamily::Default, 18), bright_green, Qt::AlignLeft,
                              this)),
      entries_(new NotificationList) {
    heading_->setText(QStringLiteral("NOTIFICATIONS"));
    scroller_ = makeListScrollArea(entries_, this);
}

int NotificationsBox::heightFor(int listHeight) {
    return kBorderWidth + kHeadingHeight + listHeight + kBorderWidth;
}

void NotificationsBox::showNotifications(const std::vector<Notification>& notifications,
                                         const HomeMetrics& metrics) {
    const bool resized = entries_->showNotifications(notifications, metrics);
    if (resized || metrics.notificationListHeight != listHeight_) {
        listHeight_ = metrics.notificationListHeight;
        placeChildren();
    }
}

void NotificationsBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void NotificationsBox::placeChildren() {
    const int inner = width() - 2 * kBorderWidth;
    heading_->setGeometry(kBorderWidth + kIndent, kBorderWidth, inner - 2 * kIndent,
                          kHeadingHeight);
    scroller_->setGeometry(kBorderWidth, kBorderWidth + kHeadingHeight, inner, listHeight_);
    entries_->resize(inner, entries_->rowCount() * entries_->rowHeight());
}

void NotificationsBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zephron
