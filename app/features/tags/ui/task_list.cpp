#include "features/tags/ui/task_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "constants.h"
#include "features/tags/ui/task_list_accessible.h"
#include "shell/focus_outline.h"
#include "text_styles.h"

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
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

int badgeWidth(const QString& text) {
    static const QFontMetrics metrics(badgeFont());
    return metrics.horizontalAdvance(text) + 2 * kBadgePaddingX;
}

const QString& actionText(TaskList::Action action) {
    static const QString done = QStringLiteral("done?");
    static const QString remove = QStringLiteral("delete");
    return action == TaskList::Action::Done ? done : remove;
}

constexpr int kTextWidth = TaskList::kWidth - 2 * kBoxPaddingX;

}  // namespace

TaskList::TaskList(QWidget* parent) : QWidget(parent) {
    installTaskListAccessibility();
    setAccessibleName(QStringLiteral("Tasks"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TaskList::~TaskList() = default;

void TaskList::showTasks(const std::vector<std::shared_ptr<TaskModel>>& tasks, LocalDateTime now) {
    std::unordered_map<const TaskModel*, Entry*> shown;
    shown.reserve(entries_.size());
    for (Entry& entry : entries_) shown.emplace(entry.task.get(), &entry);

    std::vector<Entry> entries;
    entries.reserve(tasks.size());
    int top = 0;
    for (const auto& task : tasks) {
        Entry entry;
        if (const auto found = shown.find(task.get()); found != shown.end()) {
            entry = std::move(*found->second);
        } else {
            entry.task = task;
            entry.shownTitle = shownText(QString::fromStdString(task->title));
        }
        entry.look = taskEntryLook(*task, now);
        if (entry.height == 0) {
            entry.shownDescription = shownText(entry.look.description);
            entry.titleHeight = wrappedHeight(entry.shownTitle, titleFont(), kTextWidth);
            entry.descriptionHeight =
                wrappedHeight(entry.shownDescription, descriptionFont(), kTextWidth);
            entry.height = 2 * kBoxPaddingY + entry.titleHeight + kTitleGap +
                           entry.descriptionHeight + kBadgeRowGap + kBadgeHeight + kEntryGap;
        }
        entry.top = top;
        top += entry.height;
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    if (top != height_) {
        height_ = top;
        updateGeometry();
    }
    if (currentEntry_) {
        if (entries_.empty()) {
            currentEntry_.reset();
        } else {
            currentEntry_ = std::min(*currentEntry_, entryCount() - 1);
        }
    }
    taskListChanged(*this);
    update();
}

QSize TaskList::sizeHint() const { return {kWidth, height_}; }

QRect TaskList::entryRect(int entry) const {
    const Entry& shown = at(entry);
    return {0, shown.top, kWidth, shown.height - kEntryGap};
}

QRect TaskList::boxRect(int entry) const {
    const Entry& shown = at(entry);
    return {0, shown.top, kWidth,
            2 * kBoxPaddingY + shown.titleHeight + kTitleGap + shown.descriptionHeight};
}

QRect TaskList::statusRect(int entry) const {
    const QRect box = boxRect(entry);
    return {kBadgeRowIndent, box.bottom() + 1 + kBadgeRowGap, badgeWidth(at(entry).look.badgeText),
            kBadgeHeight};
}

std::vector<TaskList::Action> TaskList::actions(int entry) const {
    if (at(entry).look.doneOffered) return {Action::Done, Action::Delete};
    return {Action::Delete};
}

QRect TaskList::actionRect(int entry, Action action) const {
    const QRect box = boxRect(entry);
    const int top = box.bottom() + 1 + kBadgeRowGap;
    const int deleteWidth = badgeWidth(actionText(Action::Delete));
    const QRect remove(kWidth - kBadgeRowIndent - deleteWidth, top, deleteWidth, kBadgeHeight);
    if (action == Action::Delete) return remove;
    if (!at(entry).look.doneOffered) return {};
    const int doneWidth = badgeWidth(actionText(Action::Done));
    return {remove.left() - kBadgeGap - doneWidth, top, doneWidth, kBadgeHeight};
}

std::optional<TaskList::Action> TaskList::currentAction() const {
    if (!currentEntry_) return std::nullopt;
    return actions(*currentEntry_)[static_cast<std::size_t>(shownActionIndex())];
}

int TaskList::entryAtOrBelow(int y) const {
    const auto found = std::upper_bound(
        entries_.begin(), entries_.end(), y,
        [](int value, const Entry& entry) { return value < entry.top + entry.height; });
    return static_cast<int>(found - entries_.begin());
}

void TaskList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    for (int i = entryAtOrBelow(area.top()); i < entryCount() && at(i).top <= area.bottom(); ++i) {
        paintEntry(painter, at(i));
    }
    if (showsFocus(*this) && currentEntry_) {
        paintFocusOutline(painter, actionRect(*currentEntry_, *currentAction()).adjusted(-3, -3, 3, 3),
                          kBadgeHeight / 2 + 3);
    }
}

void TaskList::paintEntry(QPainter& painter, const Entry& entry) const {
    const int index = static_cast<int>(&entry - entries_.data());
    const QRect box = boxRect(index);
    const qreal inset = kBorderWidth / 2;
    painter.setPen(QPen(bright_green, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(box).adjusted(inset, inset, -inset, -inset));

    const QRect title(kBoxPaddingX, entry.top + kBoxPaddingY, kTextWidth, entry.titleHeight);
    painter.setFont(titleFont());
    painter.setPen(bright_green);
    painter.drawText(title, entry.shownTitle, wrapping());
    painter.setFont(descriptionFont());
    painter.setPen(green);
    painter.drawText(QRect(kBoxPaddingX, title.bottom() + 1 + kTitleGap, kTextWidth,
                           entry.descriptionHeight),
                     entry.shownDescription, wrapping());

    paintBadge(painter, statusRect(index), entry.look.badgeText, entry.look.badgeColour);
    if (entry.look.doneOffered) {
        paintBadge(painter, actionRect(index, Action::Done), actionText(Action::Done), green);
    }
    paintBadge(painter, actionRect(index, Action::Delete), actionText(Action::Delete), red);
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

std::optional<std::pair<int, TaskList::Action>> TaskList::actionAt(QPoint point) const {
    const int entry = entryAtOrBelow(point.y());
    if (entry >= entryCount()) return std::nullopt;
    for (Action action : actions(entry)) {
        if (actionRect(entry, action).contains(point)) return std::pair{entry, action};
    }
    return std::nullopt;
}

void TaskList::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? actionAt(event->position().toPoint())
                                                 : std::nullopt;
    event->accept();
}

void TaskList::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = std::exchange(pressed_, std::nullopt);
    event->accept();
    // A click is a press and a release on the same badge.
    if (event->button() == Qt::LeftButton && pressed &&
        pressed == actionAt(event->position().toPoint())) {
        emit actionPressed(pressed->first, pressed->second);
    }
}

void TaskList::mouseMoveEvent(QMouseEvent* event) {
    setCursor(actionAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void TaskList::moveTo(int entry, int actionIndex) {
    if (entries_.empty()) return;
    currentEntry_ = std::clamp(entry, 0, entryCount() - 1);
    // Kept as asked (0 for "done?", 1 for "delete"), so that moving through entries without
    // "done?" does not lose the column.
    currentActionIndex_ = std::clamp(actionIndex, 0, 1);
    showCurrent();
    update();
    taskListFocusMoved(*this, *currentEntry_, shownActionIndex());
}

int TaskList::shownActionIndex() const {
    return std::min(currentActionIndex_, static_cast<int>(actions(*currentEntry_).size()) - 1);
}

void TaskList::showCurrent() {
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this)) continue;
        const QRect shown = entryRect(*currentEntry_);
        const QPoint centre = mapTo(area->widget(), shown.center());
        area->ensureVisible(centre.x(), centre.y(), 0, shown.height() / 2 + kEntryGap);
        return;
    }
}

void TaskList::keyPressEvent(QKeyEvent* event) {
    if (entries_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!currentEntry_) moveTo(0, 0);
    const int entry = *currentEntry_;
    const int page = std::max(1, visibleRegion().boundingRect().height() /
                                     std::max(1, at(entry).height));
    switch (event->key()) {
        case Qt::Key_Down: moveTo(entry + 1, currentActionIndex_); break;
        case Qt::Key_Up: moveTo(entry - 1, currentActionIndex_); break;
        case Qt::Key_PageDown: moveTo(entry + page, currentActionIndex_); break;
        case Qt::Key_PageUp: moveTo(entry - page, currentActionIndex_); break;
        case Qt::Key_Home: moveTo(0, currentActionIndex_); break;
        case Qt::Key_End: moveTo(entryCount() - 1, currentActionIndex_); break;
        case Qt::Key_Left: moveTo(entry, shownActionIndex() - 1); break;
        case Qt::Key_Right: moveTo(entry, shownActionIndex() + 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!event->isAutoRepeat()) emit actionPressed(entry, *currentAction());
            break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TaskList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!entries_.empty()) moveTo(currentEntry_.value_or(0), currentActionIndex_);
}

void TaskList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace zephron
