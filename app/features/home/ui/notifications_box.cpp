#include "features/home/ui/notifications_box.h"

#include <QFontMetrics>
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

NotificationRow::NotificationRow(QWidget* parent) : QWidget(parent) {}

int NotificationRow::heightFor(const HomeMetrics& metrics) {
    return std::max(metrics.notificationIconSize,
                    QFontMetrics(entryFont(metrics.notificationTextSize)).height()) +
           kRowPadding;
}

QColor NotificationRow::colour() const {
    return kind_ == NotificationKind::DueToday ? orange : red;
}

void NotificationRow::showNotification(const Notification& notification,
                                       const HomeMetrics& metrics) {
    const QString label = QString::fromLatin1(notificationLabel(notification.kind));
    const QString deadline = metrics.showsDeadlineText
                                 ? QString::fromStdString(notificationDeadlineText(notification))
                                 : QString();
    if (notification.kind == kind_ && label == label_ && deadline == deadlineText_ &&
        metrics.notificationIconSize == iconSize_ && metrics.notificationTextSize == textSize_) {
        return;
    }
    kind_ = notification.kind;
    label_ = label;
    deadlineText_ = deadline;
    iconSize_ = metrics.notificationIconSize;
    textSize_ = metrics.notificationTextSize;
    update();
}

void NotificationRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF icon(kIndent, (height() - iconSize_) / 2.0, iconSize_, iconSize_);
    if (kind_ == NotificationKind::DueToday) {
        paintAlertSymbol(painter, icon, colour());
    } else {
        paintDangerSymbol(painter, icon, colour());
    }
    painter.setFont(entryFont(textSize_));
    painter.setPen(colour());
    const QRect text = rect().adjusted(kIndent + iconSize_ + kIconGap, 0, -kIndent, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label_);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, deadlineText_);
}

NotificationsBox::NotificationsBox(QWidget* parent)
    : QWidget(parent),
      heading_(new FadingText(textFont(TextFamily::Default, 18), bright_green, Qt::AlignLeft,
                              this)),
      rowsHost_(new QWidget) {
    heading_->setText(QStringLiteral("NOTIFICATIONS"));
    list_ = makeListScrollArea(rowsHost_, this);
}

int NotificationsBox::heightFor(int listHeight) {
    return kBorderWidth + kHeadingHeight + listHeight + kBorderWidth;
}

NotificationRow* NotificationsBox::row(int index) const {
    return index >= 0 && index < shownRows_ ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

NotificationRow* NotificationsBox::pooledRow(int index) {
    while (static_cast<int>(rows_.size()) <= index) rows_.push_back(new NotificationRow(rowsHost_));
    return rows_[static_cast<std::size_t>(index)];
}

void NotificationsBox::showNotifications(const std::vector<Notification>& notifications,
                                         const HomeMetrics& metrics) {
    const int count = static_cast<int>(notifications.size());
    const int rowHeight = NotificationRow::heightFor(metrics);
    const bool placesChanged = count != shownRows_ || rowHeight != rowHeight_ ||
                               metrics.notificationListHeight != listHeight_;
    for (int i = 0; i < count; ++i) {
        NotificationRow* row = pooledRow(i);
        row->showNotification(notifications[static_cast<std::size_t>(i)], metrics);
        if (i >= shownRows_) row->show();
    }
    for (int i = count; i < shownRows_; ++i) rows_[static_cast<std::size_t>(i)]->hide();
    shownRows_ = count;
    rowHeight_ = rowHeight;
    listHeight_ = metrics.notificationListHeight;
    if (placesChanged) placeChildren();
}

void NotificationsBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void NotificationsBox::placeChildren() {
    const int inner = width() - 2 * kBorderWidth;
    heading_->setGeometry(kBorderWidth + kIndent, kBorderWidth, inner - 2 * kIndent,
                          kHeadingHeight);
    list_->setGeometry(kBorderWidth, kBorderWidth + kHeadingHeight, inner, listHeight_);
    const int rowsHeight = shownRows_ * rowHeight_;
    rowsHost_->resize(inner, rowsHeight);
    for (int i = 0; i < shownRows_; ++i) {
        rows_[static_cast<std::size_t>(i)]->setGeometry(0, i * rowHeight_, inner, rowHeight_);
    }
}

void NotificationsBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zephron
