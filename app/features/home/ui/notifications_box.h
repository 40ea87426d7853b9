#pragma once
// The home page's notifications box: a green-bordered box 350 wide with the heading
// "NOTIFICATIONS" over a scrolling list of entries. An entry shows the alert symbol and
// "dealine today" in orange, or the danger symbol and "task expired" in red, and on wide windows
// the deadline at its right end.

#include <QColor>
#include <QString>
#include <QWidget>
#include <span>
#include <vector>

#include "features/home/ui/home_layout.h"
#include "features/home/ui/notifications.h"
#include "uikit/accessibility.h"
#include "uikit/painted_row_list.h"

class QScrollArea;

namespace zephron {

class FadingText;

// What one entry shows.
struct NotificationLook {
    NotificationKind kind;
    QString label;
    // Empty on narrow windows.
    QString deadlineText;
    QColor colour;
};

// Where the parts of an entry go in its row, and what of its texts fits there. The label and
// the deadline text never overlap: a gap stays between them, and the deadline text (or, when
// even the label does not fit, the label alone) is cut with an ellipsis.
struct NotificationEntryLayout {
    QRectF icon;
    QRectF label;
    QString labelText;
    QRectF deadline;
    // Empty when the window is narrow or there is no room for it.
    QString deadlineText;
};

// The entries, one under the other, painted by one widget.
class NotificationList final : public PaintedRowList {
    Q_OBJECT
  public:
    explicit NotificationList(QWidget* parent = nullptr);

    // Takes the entries and the sizes of `metrics`; repaints only when something shown changes.
    // Returns whether the list's height changed.
    bool showNotifications(std::span<const Notification> notifications, const HomeMetrics& metrics);
    // Adds entries after the last; returns whether the list's height changed.
    bool appendNotifications(std::span<const Notification> notifications);

    const Notification& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    NotificationLook look(int index) const;
    NotificationEntryLayout entryLayout(int index) const;

    // The label and the whole deadline, whatever the window's width.
    // How far apart the entries are at the sizes of `metrics`.
    static int rowPitchFor(const HomeMetrics& metrics);

    QString accessibleRowText(int row) const override;
    bool accessibleRowHighlighted(int row) const override { return currentRow() == row; }

  protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;

  private:
    std::vector<Notification> entries_;
    int iconSize_ = 0;
    int textSize_ = 0;
    bool showsDeadlineText_ = false;
    int pitch_ = 1;
};

class NotificationsBox final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    explicit NotificationsBox(QWidget* parent = nullptr);

    // The box's height for a list `listHeight` high.
    static int heightFor(int listHeight);

    void showNotifications(std::span<const Notification> notifications, const HomeMetrics& metrics);
    void appendNotifications(std::span<const Notification> notifications);
    // How many entries, from the first, reach the bottom of the list's view as it is scrolled,
    // at the sizes of `metrics`.
    std::size_t entriesInView(const HomeMetrics& metrics) const;

    NotificationList& list() const { return *entries_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeChildren();

    FadingText* heading_;
    NotificationList* entries_;
    QScrollArea* scroller_;
    int listHeight_ = 0;
};

}  // namespace zephron
