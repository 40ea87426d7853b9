#pragma once
// The home page's notifications box: a green-bordered box 350 wide with the heading
// "NOTIFICATIONS" over a scrolling list of entries. An entry shows the alert symbol and
// "dealine today" in orange, or the danger symbol and "task expired" in red, and on wide windows
// the whole deadline at its right end: beside the label where it fits there, else on a second
// line of the entry.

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

// Where the parts of an entry go in its row. The label and the deadline never overlap: the
// deadline stands at the right end of the label's line with a gap before it, or, where the whole
// of it does not fit there, at the right end of a line of its own below. Neither is cut.
struct NotificationEntryLayout {
    QRectF icon;
    QRectF label;
    QString labelText;
    QRectF deadline;
    // Empty when the window is narrow.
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
    // Puts `notifications` in place of the `removed` entries from `begin`, keeping the others as
    // they are laid out; returns whether the list's height changed.
    bool replaceNotifications(std::size_t begin, std::size_t removed,
                              std::span<const Notification> notifications);
    // Lays the entries out for a list `width` wide: the entries whose deadline does not fit
    // beside their label take two lines. The list's owner gives it that width.
    void layOutFor(int width);
    int laidOutWidth() const { return width_; }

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
    // The height of the label's line.
    int lineHeight() const;
    class TextWidths;
    // Whether the entry `shown` puts its deadline on a line of its own.
    bool deadlineBelow(const Notification& shown, TextWidths& widths) const;
    // Sets the rows' pitches for the entries from `first` on, at the laid-out width.
    void layOutFrom(int first);
    // The pitch of the entry `shown` at the laid-out width.
    int pitchOf(const Notification& shown, TextWidths& widths) const;

    std::vector<Notification> entries_;
    int iconSize_ = 0;
    int textSize_ = 0;
    bool showsDeadlineText_ = false;
    int width_ = 0;
    std::vector<int> pitches_;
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
    void replaceNotifications(std::size_t begin, std::size_t removed,
                              std::span<const Notification> notifications);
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
