/*
 * Paints the notification entries as rows of one widget and frames them with a heading and a
 * scroll area. The list keeps entries_ and pitches_ in step, one pitch per entry: new entries,
 * sizes or widths lead to new pitches, which go to the row base class, and entryLayout later reads
 * from a row's pitch whether its deadline stands below the label. Showing, appending and replacing
 * report whether the list's height changed, and the box answers a change with placeChildren, which
 * gives the list its width and final size. The width starts at 0, so pitches worked out before
 * then are provisional.
 */
#include "features/home/ui/notifications_box.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <string_view>
#include <unordered_map>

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
// Split in halves, 4 above the label's line and 4 below the row's last line.
constexpr int kRowPadding = 8;
constexpr int kTextWeight = 600;

// Measuring and painting both take their font from here. If they differed, the choice between one
// line and two would no longer match what is drawn.
QFont entryFont(int size) { return textFont(TextFamily::Default, size, kTextWeight); }

// The length is passed on because a deadline's 16 characters have no terminating zero after them.
QString qStringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Widths of texts in one font, each text measured once: entries laid out by the thousand share a
// few labels and many equal deadlines. The texts are views into the entries, which outlive it.
class NotificationList::TextWidths {
  public:
    explicit TextWidths(const QFont& font) : metrics_(font) {}
    qreal of(std::string_view text) {
        // One lookup serves both cases: a new text gets a placeholder of 0, replaced at once by
        // its measured width. The key is the view itself, so the entries must neither move nor
        // change while this object is in use.
        auto [found, added] = widths_.try_emplace(text, 0.0);
        if (added) found->second = metrics_.horizontalAdvance(qStringOf(text));
        return found->second;
    }

  private:
    QFontMetricsF metrics_;
    std::unordered_map<std::string_view, qreal> widths_;
};

NotificationList::NotificationList(QWidget* parent) : PaintedRowList(parent) {
    setAccessibleName(QStringLiteral("Notifications"));
}

// Replaces the whole list. The span must not point into entries_, which is overwritten from it.
// The list height in `metrics` is not looked at here; the box compares that itself.
bool NotificationList::showNotifications(std::span<const Notification> notifications,
                                         const HomeMetrics& metrics) {
    const int oldHeight = rowsHeight();
    // Tags compare by pointer, so an entry whose tag became another object counts as changed even
    // when it looks the same. Such an entry has to be taken over, or it would keep the old tag.
    if (std::ranges::equal(notifications, entries_) && metrics.notificationIconSize == iconSize_ &&
        metrics.notificationTextSize == textSize_ &&
        metrics.showsDeadlineText == showsDeadlineText_) {
        return false;
    }
    entries_.assign(notifications.begin(), notifications.end());
    iconSize_ = metrics.notificationIconSize;
    textSize_ = metrics.notificationTextSize;
    showsDeadlineText_ = metrics.showsDeadlineText;
    pitches_.clear();
    layOutFrom(0);
    return rowsHeight() != oldHeight;
}

// Existing rows keep their pitches, so the cost follows the number of new entries. They are
// measured at the width of the last layout, which placeChildren corrects if a scroll bar becomes
// necessary.
bool NotificationList::appendNotifications(std::span<const Notification> notifications) {
    if (notifications.empty()) return false;
    const int oldHeight = rowsHeight();
    const auto first = static_cast<int>(entries_.size());
    entries_.insert(entries_.end(), notifications.begin(), notifications.end());
    layOutFrom(first);
    return rowsHeight() != oldHeight;
}

// The pitch of an entry on one line, the least a row can have. It must agree with the one-line
// case of pitchOf, since entriesInView counts rows with it before the list has necessarily taken
// these sizes.
int NotificationList::rowPitchFor(const HomeMetrics& metrics) {
    return std::max(metrics.notificationIconSize,
                    QFontMetrics(entryFont(metrics.notificationTextSize)).height()) +
           kRowPadding;
}

// Another width can move any deadline between the label's line and a line of its own, so all
// pitches are worked out again. An unchanged width costs nothing.
void NotificationList::layOutFor(int width) {
    if (width == width_) return;
    width_ = width;
    pitches_.clear();
    layOutFrom(0);
}

// The first `first` pitches must already be valid for the current width and sizes. Callers that
// changed either clear pitches_ and pass 0.
void NotificationList::layOutFrom(int first) {
    // Entries judged in parts keep the pitches already worked out for the ones before them.
    pitches_.resize(static_cast<std::size_t>(first));
    pitches_.reserve(entries_.size());
    TextWidths widths(entryFont(textSize_));
    for (int i = first; i < static_cast<int>(entries_.size()); ++i) {
        pitches_.push_back(pitchOf(entry(i), widths));
    }
    setRowPitches(pitches_);
}

// With an icon of 20 and a font 18 high, an entry takes 20 + 8 = 28 on one line and 28 + 18 = 46
// with its deadline below.
int NotificationList::pitchOf(const Notification& shown, TextWidths& widths) const {
    const int oneLine = lineHeight() + kRowPadding;
    return oneLine +
           (deadlineBelow(shown, widths) ? QFontMetrics(entryFont(textSize_)).height() : 0);
}

// Needs begin + removed to be within the list, and a span that does not point into entries_. With
// five entries, begin 2, removed 2 and one new entry, the former entry 4 ends up at index 3.
bool NotificationList::replaceNotifications(std::size_t begin, std::size_t removed,
                                            std::span<const Notification> notifications) {
    if (removed == 0 && notifications.empty()) return false;
    const int oldHeight = rowsHeight();
    const auto from = static_cast<std::ptrdiff_t>(begin);
    const auto to = from + static_cast<std::ptrdiff_t>(removed);
    entries_.erase(entries_.begin() + from, entries_.begin() + to);
    entries_.insert(entries_.begin() + from, notifications.begin(), notifications.end());
    // The entries around keep their pitches: only the new ones are measured.
    TextWidths widths(entryFont(textSize_));
    std::vector<int> pitches;
    pitches.reserve(notifications.size());
    // Measured from the caller's span, whose texts stay in place while the vectors here shift.
    for (const Notification& shown : notifications) pitches.push_back(pitchOf(shown, widths));
    // The same splice as on entries_, so that each pitch still belongs to its entry.
    pitches_.erase(pitches_.begin() + from, pitches_.begin() + to);
    pitches_.insert(pitches_.begin() + from, pitches.begin(), pitches.end());
    setRowPitches(pitches_);
    return rowsHeight() != oldHeight;
}

int NotificationList::lineHeight() const {
    return std::max(iconSize_, QFontMetrics(entryFont(textSize_)).height());
}

QString NotificationList::accessibleRowText(int row) const {
    const Notification& shown = entry(row);
    return QString::fromLatin1(notificationLabel(shown.kind)) + QLatin1Char(' ') +
           qStringOf(shown.deadline());
}

// Gathers what depends on the entry's kind and the window, for both layout and painting. An empty
// deadline text is the sign that none is shown.
NotificationLook NotificationList::look(int index) const {
    const Notification& entry = entries_[static_cast<std::size_t>(index)];
    return {entry.kind, QString::fromLatin1(notificationLabel(entry.kind)),
            showsDeadlineText_ ? qStringOf(notificationDeadlineText(entry)) : QString(),
            entry.kind == NotificationKind::DueToday ? orange : red};
}

bool NotificationList::deadlineBelow(const Notification& shown, TextWidths& widths) const {
    if (!showsDeadlineText_) return false;
    // Must equal the width of the text rectangle in entryLayout. For a list 348 wide with an icon
    // of 20 it is 348 - 20 - 20 - 6 = 302; a label of 150 then leaves room for a deadline of up to
    // 140, and one of exactly 140 still fits.
    const qreal room = width_ - 2 * kIndent - iconSize_ - kIconGap;
    return widths.of(notificationLabel(shown.kind)) + kTextGap +
               widths.of(notificationDeadlineText(shown)) >
           room;
}

NotificationEntryLayout NotificationList::entryLayout(int index) const {
    const NotificationLook shown = look(index);
    // As wide as the list is laid out for, which is the width its owner gives it.
    const QRectF row(0, rowTop(index), width_, rowPitch(index));
    const QFontMetricsF metrics(entryFont(textSize_));
    const QRectF line(row.left(), row.top() + kRowPadding / 2.0, row.width(), lineHeight());
    NotificationEntryLayout layout;
    layout.icon = QRectF(line.left() + kIndent, line.top() + (line.height() - iconSize_) / 2.0,
                         iconSize_, iconSize_);
    const QRectF text = line.adjusted(kIndent + iconSize_ + kIconGap, 0, -kIndent, 0);
    // Only on a window too narrow for any of the sizes users have is the label cut.
    layout.labelText =
        metrics.elidedText(shown.label, Qt::ElideRight, std::max<qreal>(0, text.width()));
    layout.label =
        QRectF(text.left(), text.top(),
               std::min(text.width(), metrics.horizontalAdvance(layout.labelText)), text.height());
    if (shown.deadlineText.isEmpty()) return layout;
    layout.deadlineText = shown.deadlineText;
    const qreal deadlineWidth = metrics.horizontalAdvance(shown.deadlineText);
    // The row was laid out a line higher for a deadline of its own.
    const bool deadlineBelow = rowPitch(index) > lineHeight() + kRowPadding;
    // Either way the text ends at the right edge of the text area. On its own line it starts where
    // the label's line ends, in the extra font height that pitchOf added.
    layout.deadline =
        deadlineBelow
            ? QRectF(text.right() - deadlineWidth, text.bottom(), deadlineWidth, metrics.height())
            : QRectF(text.right() - deadlineWidth, text.top(), deadlineWidth, text.height());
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
    // The symbols are drawn first; the font and pen set here serve both texts.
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

// listHeight_ has to be stored before placeChildren, which sizes the scroll area by it and tests
// the entries against it. The list is asked first so that it takes the new sizes even when the
// box's own height stays.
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

void NotificationsBox::replaceNotifications(std::size_t begin, std::size_t removed,
                                            std::span<const Notification> notifications) {
    if (entries_->replaceNotifications(begin, removed, notifications)) placeChildren();
}

// An upper estimate, since every row counts as one line. At scroll position 56, with a list height
// of 200 and a pitch of 28, it gives 256 / 28 = 9, plus 1 for the row cut by the edge, so 10. The
// row padding keeps the divisor above zero.
std::size_t NotificationsBox::entriesInView(const HomeMetrics& metrics) const {
    const int bottom = scroller_->verticalScrollBar()->value() + metrics.notificationListHeight;
    return static_cast<std::size_t>(std::max(0, bottom) / NotificationList::rowPitchFor(metrics) +
                                    1);
}

void NotificationsBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// Starts from the full width each time, even if the list was narrowed before. Otherwise a list
// that has become short enough would keep the room left for a scroll bar.
void NotificationsBox::placeChildren() {
    const int inner = width() - 2 * kBorderWidth;
    heading_->setGeometry(kBorderWidth + kIndent, kBorderWidth, inner - 2 * kIndent,
                          kHeadingHeight);
    scroller_->setGeometry(kBorderWidth, kBorderWidth + kHeadingHeight, inner, listHeight_);
    // The scroll bar, shown when the entries do not fit, takes its width from theirs. Narrower,
    // entries only grow, so a list too long for its room stays too long.
    entries_->layOutFor(inner);
    if (entries_->rowsHeight() > listHeight_) {
        entries_->layOutFor(
            std::max(0, inner - scroller_->verticalScrollBar()->sizeHint().width()));
    }
    // Comes last, because both the width and the height depend on which of the two layouts was
    // kept.
    entries_->resize(entries_->laidOutWidth(), entries_->rowsHeight());
}

void NotificationsBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half a pixel inwards puts the whole one-pixel border inside
    // the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zephron
