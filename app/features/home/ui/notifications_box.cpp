#include "features/home/ui/notifications_box.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "constants.h"
#include "features/home/ui/notification_icons.h"
#include "text_styles.h"
#include "uikit/fading_text.h"
#include "uikit/list_scroll_area.h"

namespace zephron {
namespace {

constexpr int kBorderWidth = 1;
constexpr int kHeadingHeight = 30;
constexpr int kIndent = 10;
constexpr int kIconGap = 6;
// The least room between an entry's label and its deadline text.
constexpr qreal kTextGap = 12;
constexpr int kRowPadding = 8;
constexpr int kTextWeight = 600;

QFont entryFont(int size) { return textFont(TextFamily::Default, size, kTextWeight); }

}  // namespace

NotificationList::NotificationList(QWidget* parent) : PaintedRowList(parent) {
    setAccessibleName(QStringLiteral("Notifications"));
}

bool NotificationList::showNotifications(std::span<const Notification> notifications,
                                         const HomeMetrics& metrics) {
    const int oldHeight = rowsHeight();
    if (std::ranges::equal(notifications, entries_) && metrics.notificationIconSize == iconSize_ &&
        metrics.notificationTextSize == textSize_ &&
        metrics.showsDeadlineText == showsDeadlineText_) {
        return false;
    }
    entries_.assign(notifications.begin(), notifications.end());
    iconSize_ = metrics.notificationIconSize;
    textSize_ = metrics.notificationTextSize;
    showsDeadlineText_ = metrics.showsDeadlineText;
    pitch_ = rowPitchFor(metrics);
    setRows(static_cast<int>(entries_.size()), pitch_);
    return rowsHeight() != oldHeight;
}

bool NotificationList::appendNotifications(std::span<const Notification> notifications) {
    if (notifications.empty()) return false;
    entries_.insert(entries_.end(), notifications.begin(), notifications.end());
    setRows(static_cast<int>(entries_.size()), pitch_);
    return true;
}

int NotificationList::rowPitchFor(const HomeMetrics& metrics) {
    return std::max(metrics.notificationIconSize,
                    QFontMetrics(entryFont(metrics.notificationTextSize)).height()) +
           kRowPadding;
}

QString NotificationList::accessibleRowText(int row) const {
    const Notification& shown = entry(row);
    return QString::fromLatin1(notificationLabel(shown.kind)) + QLatin1Char(' ') +
           QString::fromStdString(shown.deadline);
}

NotificationLook NotificationList::look(int index) const {
    const Notification& entry = entries_[static_cast<std::size_t>(index)];
    return {
        entry.kind, QString::fromLatin1(notificationLabel(entry.kind)),
        showsDeadlineText_ ? QString::fromStdString(notificationDeadlineText(entry)) : QString(),
        entry.kind == NotificationKind::DueToday ? orange : red};
}

NotificationEntryLayout NotificationList::entryLayout(int index) const {
    const NotificationLook shown = look(index);
    const QRectF row = rowRect(index);
    const QFontMetricsF metrics(entryFont(textSize_));
    NotificationEntryLayout layout;
    layout.icon = QRectF(row.left() + kIndent, row.top() + (row.height() - iconSize_) / 2.0,
                         iconSize_, iconSize_);
    const QRectF text = row.adjusted(kIndent + iconSize_ + kIconGap, 0, -kIndent, 0);
    const qreal labelWidth = metrics.horizontalAdvance(shown.label);
    const qreal deadlineRoom = text.width() - labelWidth - kTextGap;
    const bool deadlineFits =
        !shown.deadlineText.isEmpty() &&
        deadlineRoom >= metrics.horizontalAdvance(shown.deadlineText.left(1) + QChar(0x2026));
    layout.labelText =
        metrics.elidedText(shown.label, Qt::ElideRight, std::max<qreal>(0, text.width()));
    layout.label =
        QRectF(text.left(), text.top(),
               std::min(text.width(), metrics.horizontalAdvance(layout.labelText)), text.height());
    if (!deadlineFits) return layout;
    layout.deadlineText = metrics.elidedText(shown.deadlineText, Qt::ElideRight, deadlineRoom);
    const qreal deadlineWidth = metrics.horizontalAdvance(layout.deadlineText);
    layout.deadline =
        QRectF(text.right() - deadlineWidth, text.top(), deadlineWidth, text.height());
    return layout;
}

void NotificationList::paintRow(QPainter& painter, int index, const QRect&) {
    const NotificationLook shown = look(index);
    const NotificationEntryLayout layout = entryLayout(index);
    if (shown.kind == NotificationKind::DueToday) {
        paintAlertSymbol(painter, layout.icon, shown.colour);
    } else {
        paintDangerSymbol(painter, layout.icon, shown.colour);
    }
    painter.setFont(entryFont(textSize_));
    painter.setPen(shown.colour);
    // The rectangles hold their texts exactly; drawing them unclipped keeps the last glyph whole.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    painter.drawText(layout.label, flags, layout.labelText);
    if (!layout.deadlineText.isEmpty()) {
        painter.drawText(layout.deadline, flags, layout.deadlineText);
    }
}

NotificationsBox::NotificationsBox(QWidget* parent)
    : QWidget(parent),
      heading_(
          new FadingText(textFont(TextFamily::Default, 18), bright_green, Qt::AlignLeft, this)),
      entries_(new NotificationList) {
    setAccessibleName(QStringLiteral("Notifications panel"));
    heading_->setText(QStringLiteral("NOTIFICATIONS"));
    scroller_ = makeListScrollArea(entries_, this);
}

int NotificationsBox::heightFor(int listHeight) {
    return kBorderWidth + kHeadingHeight + listHeight + kBorderWidth;
}

void NotificationsBox::showNotifications(std::span<const Notification> notifications,
                                         const HomeMetrics& metrics) {
    const bool resized = entries_->showNotifications(notifications, metrics);
    if (resized || metrics.notificationListHeight != listHeight_) {
        listHeight_ = metrics.notificationListHeight;
        placeChildren();
    }
}

void NotificationsBox::appendNotifications(std::span<const Notification> notifications) {
    if (entries_->appendNotifications(notifications)) placeChildren();
}

std::size_t NotificationsBox::entriesInView(const HomeMetrics& metrics) const {
    const int bottom = scroller_->verticalScrollBar()->value() + metrics.notificationListHeight;
    return static_cast<std::size_t>(std::max(0, bottom) / NotificationList::rowPitchFor(metrics) +
                                    1);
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
    // The scroll bar, shown when the entries do not fit, takes its width from theirs.
    const int rowsHeight = entries_->rowsHeight();
    const int scrollBar =
        rowsHeight > listHeight_ ? scroller_->verticalScrollBar()->sizeHint().width() : 0;
    entries_->resize(std::max(0, inner - scrollBar), rowsHeight);
}

void NotificationsBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zephron
