/*
 * Paints tasks as boxes with a row of badges under each, and turns presses on badges into actions.
 * showTasks matches new tasks to the entries already there to reuse their measured heights, and
 * gives the others an estimate. layOutViewed measures entries in or near the view, hands the
 * corrected heights to the base list and scrolls so that what is seen stays put. Texts and looks
 * are worked out on first need by shown, which painting, hit testing and accessibility share. The
 * keyboard's place is the current row together with currentActionIndex_ and badgeChosen_.
 */
#include "features/tags/ui/task_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "constants.h"
#include "features/tags/ui/tag_editor.h"
#include "features/tags/ui/task_list_accessible.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"
#include "uikit/text_direction.h"

namespace zephron {
namespace {

constexpr int kTitleSize = 25;
constexpr int kDescriptionSize = 15;
constexpr int kBadgeTextSize = 12;
constexpr int kBoxPaddingX = 16;
constexpr int kBoxPaddingY = 10;
constexpr int kTitleGap = 4;
constexpr int kBadgeRowGap = 6;
constexpr int kBadgeHeight = 20;
constexpr int kBadgeRowIndent = 16;
constexpr int kBadgePaddingX = 10;
constexpr int kBadgeGap = 8;
constexpr int kEntryGap = 18;
constexpr qreal kBorderWidth = 1;
constexpr qreal kMarkedBorderWidth = 3;

// A static inside the function is made on first use; a global QFont would be made before the
// application object exists. The other fonts here follow the same pattern.
const QFont& titleFont() {
    static const QFont font = textFont(TextFamily::Amiko, kTitleSize);
    return font;
}
const QFont& descriptionFont() {
    static const QFont font = textFont(TextFamily::Amiko, kDescriptionSize);
    return font;
}
const QFont& badgeFont() {
    static const QFont font = textFont(TextFamily::Amiko, kBadgeTextSize);
    return font;
}

// Measuring in wrappedHeight and painting in paintRow share this option. If they differed, drawn
// lines could run out of the height measured for them. Breaking anywhere keeps a word longer than
// the line within the width.
const QTextOption& wrapping() {
    static const QTextOption option = [] {
        QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return wrap;
    }();
    return option;
}

// Line breaks as the text layout breaks lines.
QString shownText(QString text) {
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// The height of `text` wrapped to `width`.
int wrappedHeight(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    // A line has no height until it is given a width, so it is sized before it is added. The sum
    // is rounded up, 40.2 to 41, so that the last line is not cut.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

int badgeWidth(const QString& text) {
    static const QFontMetrics metrics(badgeFont());
    // A text 30 wide gives a badge 50 wide.
    return metrics.horizontalAdvance(text) + 2 * kBadgePaddingX;
}

constexpr int kTextWidth = TaskList::kWidth - 2 * kBoxPaddingX;

// An entry's height with a title and a description of the given heights.
int entryHeight(int titleHeight, int descriptionHeight) {
    // The fixed parts come to 68, so a title of 40 and a description of 20 give 128. The last 18
    // are the gap to the next entry, which entryRect takes off again. boxRect and statusRect add
    // up the same constants and must change together with this.
    return 2 * kBoxPaddingY + titleHeight + kTitleGap + descriptionHeight + kBadgeRowGap +
           kBadgeHeight + kEntryGap;
}

// What an entry not yet laid out counts as: one line of title and one of description.
int estimatedHeight() {
    static const int height =
        entryHeight(wrappedHeight(QStringLiteral("x"), titleFont(), kTextWidth),
                    wrappedHeight(QStringLiteral("x"), descriptionFont(), kTextWidth));
    return height;
}

// How far below the view entries are laid out ahead, so that a short scroll finds them ready.
constexpr int kLayOutAhead = 200;

// A key that moves the keyboard from entry to entry.
bool isRowKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

// Whether `a` and `b` are one task, whatever its state: the same texts, made at the same moment.
bool sameText(const TaskModel& a, const TaskModel& b) {
    return a.createdAt == b.createdAt && a.title == b.title && a.description == b.description;
}

}  // namespace

const QString& TaskList::actionText(Action action) {
    static const QString done = QStringLiteral("done?");
    static const QString reopen = QStringLiteral("reopen");
    static const QString edit = QStringLiteral("edit");
    static const QString remove = QStringLiteral("delete");
    switch (action) {
        case Action::Done:
            return done;
        case Action::Reopen:
            return reopen;
        case Action::Edit:
            return edit;
        case Action::Delete:
            break;
    }
    return remove;
}

TaskList::TaskList(QWidget* parent) : PaintedRowList(parent) {
    installTaskListAccessibility();
    setAccessibleName(QStringLiteral("Tasks"));
    // The keyboard chooses the badge Enter presses; the pointer only clicks.
    setCurrentRowFollowsPointer(false);
    // Being fixed both ways, the list gets the size sizeHint names, so a change of rowsHeight has
    // to be followed by updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Replaces the tasks shown and the moment they are judged against. The pointers in `tasks` must
// not be null, since they are dereferenced for matching and later for texts.
void TaskList::showTasks(const std::vector<std::shared_ptr<TaskModel>>& tasks, LocalDateTime now) {
    // What the keyboard is on, to tell whether the change takes it away.
    const std::optional<int> keyboardEntry = currentEntry();
    // Read before anything changes: the entries are moved out below, and the check near the end
    // needs the old task and badge to compare with.
    const std::shared_ptr<TaskModel> keyboardTask =
        keyboardEntry ? entries_[static_cast<std::size_t>(*keyboardEntry)].task : nullptr;
    const std::optional<Action> keyboardAction = currentAction();
    now_ = now;
    // Makes the looks kept so far stale at one stroke; shown renews one when it is next asked for.
    ++judgement_;
    // Tasks keep their order: an entry of a task shown before is found by walking both lists
    // together, and only what is out of step is looked up.
    std::vector<Entry> entries;
    entries.reserve(tasks.size());
    std::size_t old = 0;
    std::unordered_map<const TaskModel*, std::size_t> rest;
    for (const auto& task : tasks) {
        std::optional<std::size_t> found;
        // With A B C D before and A C D now, A matches at once, C is found one further on so that
        // B is passed over, and D matches again in step.
        if (old < entries_.size() && entries_[old].task == task) {
            found = old++;
        } else if (old + 1 < entries_.size() && entries_[old + 1].task == task) {
            // The one before was removed.
            old += 1;
            found = old++;
        } else if (old < entries_.size() && entries_[old].task &&
                   sameText(*entries_[old].task, *task)) {
            // Marked done: a new task object in the same place, laid out as before.
            entries_[old].task = task;
            // The entry keeps its measured heights. Its old look is stale because judgement_ has
            // moved on, so the new state is read from the new task.
            found = old++;
        } else if (old < entries_.size()) {
            // Built at most once in a call that needs it, when a task is first out of step, so
            // that a reordered list costs lookups and not a scan for each task.
            if (rest.empty()) {
                for (std::size_t i = old; i < entries_.size(); ++i) {
                    rest.emplace(entries_[i].task.get(), i);
                }
            }
            if (const auto at = rest.find(task.get()); at != rest.end()) found = at->second;
        }
        // An entry already moved out has a null task. A task listed twice therefore gets a fresh
        // entry the second time, not an emptied one.
        if (found && entries_[*found].task) {
            entries.push_back(std::move(entries_[*found]));
        } else {
            entries.push_back(Entry{task, estimatedHeight(), false, nullptr});
        }
    }
    entries_ = std::move(entries);
    std::vector<int> heights;
    heights.reserve(entries_.size());
    for (const Entry& entry : entries_) heights.push_back(entry.height);
    const int oldHeight = rowsHeight();
    setRowPitches(heights);
    layOutViewed();
    // layOutViewed asks for new geometry only when measuring changed a height; this covers tasks
    // that were added or removed.
    if (rowsHeight() != oldHeight) updateGeometry();
    if (keyboardAction && currentEntry() &&
        (task(*currentEntry()) != keyboardTask || currentAction() != keyboardAction)) {
        // Keeps the choice from passing to another badge that now stands at the same index. A task
        // that came back as a new object, as when marked done, drops the choice too.
        badgeChosen_ = false;
        update();
    }
    taskListChanged(*this);
    followScrolling();
}

// Fills an entry's texts on first need and renews its look once per showTasks. Though const, it
// writes to the entry, so even a plain getter may cause measuring. The result lives behind a
// unique_ptr, so moving the entry between vectors does not move it.
const TaskList::Shown& TaskList::shown(int index) const {
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (!entry.shown) {
        entry.shown = std::make_unique<Shown>();
        entry.shown->shownTitle = shownText(zephron::shownText(entry.task->title));
    }
    Shown& shown = *entry.shown;
    if (shown.judged != judgement_) {
        const bool first = shown.judged == 0;
        shown.look = taskEntryLook(*entry.task, now_);
        shown.judged = judgement_;
        // A judged of 0 means the entry was not looked at before. Later rounds renew the look but
        // keep the measured heights, which spares wrapping the texts again when the time has moved
        // on.
        if (first) {
            shown.shownDescription = shownText(shown.look.description);
            shown.titleHeight = wrappedHeight(shown.shownTitle, titleFont(), kTextWidth);
            shown.descriptionHeight =
                wrappedHeight(shown.shownDescription, descriptionFont(), kTextWidth);
        }
    }
    return shown;
}

const TaskEntryLook& TaskList::look(int entry) const { return shown(entry).look; }

// The part of the list its scroll area shows, in the list's own coordinates; the top is negative
// when the list begins below the viewport's top. Without a scroll area, or while not visible, a
// column's height from the top stands in, so the first entries can be measured before they appear.
QRect TaskList::viewed() const {
    const QScrollArea* area = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor && !area;
         ancestor = ancestor->parentWidget()) {
        area = qobject_cast<QScrollArea*>(ancestor);
    }
    if (!area || !isVisible()) return {0, 0, kWidth, TagEditor::kColumnHeight};
    const QWidget* viewport = area->viewport();
    return {mapFrom(viewport, QPoint(0, 0)), viewport->size()};
}

void TaskList::layOutViewed() {
    if (entries_.empty()) return;
    const QRect view = viewed();
    const int top = std::max(0, view.top());
    const int bottom = view.bottom() + kLayOutAhead;
    // The bottom already counts the stretch laid out ahead, so a list starting a little below the
    // view is measured too.
    if (bottom < 0 || top >= rowsHeight()) return;
    // What the user sees stays in place: the first entry in view that was laid out before, or,
    // when there is none, the top of the view. Entries that grow above it move the view along.
    int grown = 0;  // by the entries laid out so far in this pass
    int grownAboveTop = 0;
    std::optional<int> grownBeforeAnchor;
    bool changed = false;
    for (int i = rowStartingAtOrAbove(top); i < entryCount(); ++i) {
        // rowTop still answers from the old pitches, which are replaced after the loop, so the
        // growth so far is added here.
        const int start = rowTop(i) + grown;
        if (start > bottom) break;
        Entry& entry = entries_[static_cast<std::size_t>(i)];
        if (entry.laidOut) {
            // If two entries before this one grew by 30 each, it moves down by 60, and scrolling
            // by 60 keeps it where the user saw it.
            if (!grownBeforeAnchor && start >= top) grownBeforeAnchor = grown;
            continue;
        }
        const Shown& text = shown(i);
        const int height = entryHeight(text.titleHeight, text.descriptionHeight);
        entry.laidOut = true;
        if (height == entry.height) continue;
        // Counts when no anchor is found. With the top at 100, an entry starting at 80 that grows
        // by 30 moves the view by 30; one starting at 100 leaves it alone.
        if (start < top) grownAboveTop += height - entry.height;
        grown += height - entry.height;
        entry.height = height;
        changed = true;
    }
    if (!changed) return;
    std::vector<int> heights;
    heights.reserve(entries_.size());
    for (const Entry& entry : entries_) heights.push_back(entry.height);
    setRowPitches(heights);
    updateGeometry();
    const int shift = grownBeforeAnchor.value_or(grownAboveTop);
    // Moving the bar can call layOutViewed again through the connection made in followScrolling.
    // This has to come last, when the entries are marked and the pitches set, so that the inner
    // call finds a finished state.
    if (shift != 0) scrollViewBy(shift);
}

void TaskList::scrollViewBy(int shift) {
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(ancestor)) {
            QScrollBar* bar = area->verticalScrollBar();
            bar->setValue(bar->value() + shift);
            return;
        }
    }
}

// Connects once. While no scroll area is found among the ancestors the flag stays false, and the
// next showTasks tries again.
void TaskList::followScrolling() {
    if (followsScrolling_) return;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(ancestor)) {
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    &TaskList::layOutViewed);
            followsScrolling_ = true;
            return;
        }
    }
}

void TaskList::paintEvent(QPaintEvent* event) {
    // Heights must be settled before the base list paints its rows. This also catches a view that
    // grew without its scroll bar moving.
    layOutViewed();
    PaintedRowList::paintEvent(event);
}

QSize TaskList::sizeHint() const { return {kWidth, rowsHeight()}; }

QString TaskList::accessibleRowText(int row) const { return look(row).accessibleText(); }

QRect TaskList::entryRect(int entry) const {
    return {0, rowTop(entry), kWidth, at(entry).height - kEntryGap};
}

// Uses the measured texts and not the entry's stored height, so asking for the box of an entry not
// yet laid out measures it. Texts of 40 and 20 give a box 84 high.
QRect TaskList::boxRect(int entry) const {
    const Shown& text = shown(entry);
    return {0, rowTop(entry), kWidth,
            2 * kBoxPaddingY + text.titleHeight + kTitleGap + text.descriptionHeight};
}

QRect TaskList::statusRect(int entry) const {
    const QRect box = boxRect(entry);
    // QRect's bottom is its last row of pixels, hence the 1. A box of 84 from 0 has its bottom at
    // 83, so the badge starts at 90 and ends flush with an entryRect of 110.
    return {kBadgeRowIndent, box.bottom() + 1 + kBadgeRowGap, badgeWidth(look(entry).badgeText),
            kBadgeHeight};
}

QRect TaskList::repeatRect(int entry) const {
    const std::optional<QString>& repeat = look(entry).repeat;
    // An empty rectangle stands for no repeat.
    if (!repeat) return {};
    const QRect status = statusRect(entry);
    return {status.right() + 1 + kBadgeGap, status.top(), badgeWidth(*repeat), kBadgeHeight};
}

// The order matters: the keyboard's index and the part numbers of partAt both count along this
// list. It holds at least two actions, which the clamping in shownActionIndex and moveTo relies
// on.
std::vector<TaskList::Action> TaskList::actions(int entry) const {
    const TaskEntryLook& shown = look(entry);
    if (shown.reopenOffered) return {Action::Reopen, Action::Edit, Action::Delete};
    if (shown.doneOffered) return {Action::Done, Action::Edit, Action::Delete};
    return {Action::Edit, Action::Delete};
}

QRect TaskList::actionRect(int entry, Action action) const {
    // The badges stand at the row's right end, in their order.
    const std::vector<Action> offered = actions(entry);
    const QRect box = boxRect(entry);
    const int top = box.bottom() + 1 + kBadgeRowGap;
    int right = kWidth - kBadgeRowIndent;
    // Walks from the right end leftwards. If the last badge is 60 wide, the one before it ends 68
    // further left. An action not offered falls through to an empty rectangle.
    for (auto at = offered.rbegin(); at != offered.rend(); ++at) {
        const int width = badgeWidth(actionText(*at));
        if (*at == action) return {right - width, top, width, kBadgeHeight};
        right -= width + kBadgeGap;
    }
    return {};
}

// No value means the keyboard is on the entry as a whole, or on none; paintFocus then outlines the
// box instead of a badge.
std::optional<TaskList::Action> TaskList::currentAction() const {
    if (!currentEntry() || !badgeChosen_) return std::nullopt;
    return actions(*currentEntry())[static_cast<std::size_t>(shownActionIndex())];
}

// The remembered index is limited for this entry but not changed: 2 shows as 1 on an entry with
// two badges, and as 2 again on the next with three.
int TaskList::shownActionIndex() const {
    if (!currentEntry()) return 0;
    return std::min(currentActionIndex_, static_cast<int>(actions(*currentEntry()).size()) - 1);
}

void TaskList::paintRow(QPainter& painter, int index, const QRect&) {
    const Shown& entry = shown(index);
    const QRect box = boxRect(index);
    const qreal inset = kBorderWidth / 2;
    const bool marked = !markedTask_.empty() && at(index).task->uid == markedTask_;
    const qreal border = marked ? kMarkedBorderWidth : kBorderWidth;
    painter.setPen(QPen(bright_green, border));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width is taken off inside. A marked border of 3
    // moves in by 1.5 and thickens inward, leaving the box's outer edge where it was.
    painter.drawRect(QRectF(box).adjusted(border / 2, border / 2, -border / 2, -border / 2));

    const QRect title(kBoxPaddingX, box.top() + kBoxPaddingY, kTextWidth, entry.titleHeight);
    painter.setFont(titleFont());
    painter.setPen(bright_green);
    drawInItsDirection(painter, title, entry.shownTitle, wrapping());
    painter.setFont(descriptionFont());
    painter.setPen(green);
    drawInItsDirection(
        painter,
        QRect(kBoxPaddingX, title.bottom() + 1 + kTitleGap, kTextWidth, entry.descriptionHeight),
        entry.shownDescription, wrapping());

    paintBadge(painter, statusRect(index), entry.look.badgeText, entry.look.badgeColour);
    if (entry.look.repeat) {
        // Told, not pressed: an outline in the description's colour.
        const QRectF repeat = QRectF(repeatRect(index)).adjusted(inset, inset, -inset, -inset);
        painter.setPen(QPen(green, kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(repeat, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        painter.setFont(badgeFont());
        painter.setPen(bright_green);
        painter.drawText(repeat, Qt::AlignCenter, *entry.look.repeat);
    }
    for (const Action action : actions(index)) {
        paintBadge(painter, actionRect(index, action), actionText(action),
                   action == Action::Delete ? red : green);
    }
}

void TaskList::paintFocus(QPainter& painter, int row) {
    if (const std::optional<Action> action = currentAction()) {
        // The outline stands 3 outside the badge, and its radius grows by the same 3, from 10 to
        // 13, so that the two curves run parallel.
        paintFocusOutline(painter, actionRect(row, *action).adjusted(-3, -3, 3, 3),
                          kBadgeHeight / 2 + 3);
    } else {
        paintFocusOutline(painter, boxRect(row).adjusted(-3, -3, 3, 3), 3);
    }
}

void TaskList::paintBadge(QPainter& painter, const QRect& rect, const QString& text,
                          const QColor& colour) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// The number returned is an index into actions(row), which partPressed turns back into an action.
// The status and repeat badges are not tested, so a point on them gives no part.
std::optional<int> TaskList::partAt(int row, QPointF position) const {
    const std::vector<Action> offered = actions(row);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (actionRect(row, offered[i]).contains(position.toPoint())) return static_cast<int>(i);
    }
    return std::nullopt;
}

void TaskList::partPressed(int row, int part) {
    const std::vector<Action> offered = actions(row);
    // The actions are asked for afresh, so a part number that no longer fits them is ignored.
    if (part >= 0 && part < static_cast<int>(offered.size())) {
        emit actionPressed(row, offered[static_cast<std::size_t>(part)]);
    }
}

void TaskList::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<int> row = rowAt(event->position());
    const bool onBadge = row && partAt(*row, event->position());
    setCursor(onBadge ? Qt::PointingHandCursor : Qt::ArrowCursor);
    PaintedRowList::mouseMoveEvent(event);
}

// `entry` must be a valid row. The index is limited by the badges of the entry moved to, so
// stepping past either end stays on the end badge: with three badges, -1 becomes 0 and 3 becomes
// 2.
void TaskList::moveTo(int entry, int actionIndex) {
    if (entries_.empty()) return;
    badgeChosen_ = true;
    currentActionIndex_ = std::clamp(actionIndex, 0, static_cast<int>(actions(entry).size()) - 1);
    moveCurrentRowTo(entry);
    taskListFocusMoved(*this, *currentEntry(), shownActionIndex());
}

// Paints the task with this uid with the thicker border; an empty uid marks none.
void TaskList::setMarkedTask(const std::string& uid) {
    if (markedTask_ == uid) return;
    markedTask_ = uid;
    update();
}

void TaskList::markEntry(int entry) {
    if (entry < 0 || entry >= entryCount()) return;
    setMarkedTask(task(entry)->uid);
    // Taking the focus can run focusInEvent, whose moveTo chooses a badge. So badgeChosen_ is
    // cleared after this, which leaves the outline around the whole entry.
    setFocus(Qt::OtherFocusReason);
    moveCurrentRowTo(entry);
    badgeChosen_ = false;
    update();
    taskListFocusMoved(*this, entry, shownActionIndex());
}

void TaskList::keyPressEvent(QKeyEvent* event) {
    if (!entries_.empty()) {
        const int entry = currentEntry().value_or(0);
        switch (event->key()) {
            // With no badge chosen, the first of them chooses the one in the keyboard's column.
            case Qt::Key_Left:
                // Stepping starts from the index as shown, not as remembered, so from a remembered
                // 2 shown as 1 the first step left goes to 0.
                moveTo(entry, shownActionIndex() - (badgeChosen_ ? 1 : 0));
                event->accept();
                return;
            case Qt::Key_Right:
                moveTo(entry, shownActionIndex() + (badgeChosen_ ? 1 : 0));
                event->accept();
                return;
            default:
                break;
        }
    }
    const std::optional<int> before = currentEntry();
    const bool badgeWasChosen = badgeChosen_;
    PaintedRowList::keyPressEvent(event);
    // A row key chooses a badge even if the row stays the same. That is why both the row and the
    // choice are compared below before repainting and telling assistive technology.
    if (isRowKey(*event)) badgeChosen_ = true;
    if (currentEntry() && (currentEntry() != before || badgeChosen_ != badgeWasChosen)) {
        update();
        taskListFocusMoved(*this, *currentEntry(), shownActionIndex());
    }
}

void TaskList::focusInEvent(QFocusEvent* event) {
    PaintedRowList::focusInEvent(event);
    // Returning focus goes back to the last row and badge index, or to the first row if there is
    // no current one.
    if (!entries_.empty()) moveTo(currentEntry().value_or(0), currentActionIndex_);
}

}  // namespace zephron
