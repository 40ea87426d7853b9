#pragma once
// The home page's notifications box: a green-bordered box 350 wide with the heading
// "NOTIFICATIONS" over a scrolling list of entries. An entry shows the alert symbol and
// "dealine today" in orange, or the danger symbol and "task expired" in red, and on wide windows
// the deadline at its right end. Entry widgets are kept in a pool and updated in place.

#include <QString>
#include <QWidget>
#include <vector>

#include "features/home/ui/home_layout.h"
#include "features/home/ui/notifications.h"

class QScrollArea;

namespace zephron {

class FadingText;

// One entry of the list.
class NotificationRow final : public QWidget {
    Q_OBJECT
  public:
    explicit NotificationRow(QWidget* parent = nullptr);

    static int heightFor(const HomeMetrics& metrics);

    // Repaints only when something shown changes.
    void showNotification(const Notification& notification, const HomeMetrics& metrics);

    NotificationKind kind() const { return kind_; }
    const QString& label() const { return label_; }
    // The deadline text shown at the right end; empty on narrow windows.
    const QString& deadlineText() const { return deadlineText_; }
    QColor colour() const;
    int iconSize() const { return iconSize_; }
    int textSize() const { return textSize_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    NotificationKind kind_ = NotificationKind::DueToday;
    QString label_;
    QString deadlineText_;
    int iconSize_ = 0;
    int textSize_ = 0;
};

class NotificationsBox final : public QWidget {
    Q_OBJECT
  public:
    explicit NotificationsBox(QWidget* parent = nullptr);

    // The box's height for a list `listHeight` high.
    static int heightFor(int listHeight);

    void showNotifications(const std::vector<Notification>& notifications,
                           const HomeMetrics& metrics);

    int rowCount() const { return shownRows_; }
    NotificationRow* row(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeChildren();
    NotificationRow* pooledRow(int index);

    FadingText* heading_;
    QScrollArea* list_;
    QWidget* rowsHost_;
    std::vector<NotificationRow*> rows_;  // the pool, owned by rowsHost_
    int shownRows_ = 0;
    int rowHeight_ = 0;
    int listHeight_ = 0;
};

}  // namespace zephron
