/*
 * Shows reminder tasks in turn, typing each one out. The timer's tick moves _position on, refresh
 * takes the text lengths and strip fields of that task and lays out the panel, and the animation's
 * frames only ask for a repaint, in which taskLine and descriptionLine cut the texts to the
 * current progress. Layout and border are kept between frames and worked out again on a resize,
 * and the layout also on a new task or heading size. While there are tasks, _position stays below
 * their number.
 */
#include "features/home/ui/quick_reminder.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "constants.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/one_line_text.h"
#include "uikit/paths.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

constexpr int kHeadingSize = 25;
constexpr qreal kBorderWidth = 3;
constexpr qreal kCornerRadius = 70;
// Room between the panel's cut left edge and its texts, and between the texts and the rounded
// right end.
constexpr qreal kPaddingLeft = 28;
constexpr qreal kPaddingRight = 56;
constexpr qreal kPaddingTop = 12;
constexpr qreal kPaddingBottom = 16;
constexpr qreal kStripHeight = 20;
// Room on either side of the strip's text, besides the slant.
constexpr qreal kStripPadding = 8;
// Share of the strip's width that its slant takes at the top edge.
constexpr qreal kStripSlant = 0.1;

const QString kNoTasks = QStringLiteral("No Tasks_");
constexpr int kNoTasksLength = 8;  // "No Tasks", without the "_"
constexpr std::size_t kShownCreatedAt = 19;

// Made at first use and then kept, so frames share one font and none is built during static
// initialisation.
const QFont& taskFont() {
    static const QFont font = textFont(TextFamily::Amiko, 15, 800);
    return font;
}
const QFont& descriptionFont() {
    static const QFont font = textFont(TextFamily::Amiko, 11);
    return font;
}
const QFont& stripFont() {
    static const QFont font = textFont(TextFamily::Default, 10, 700);
    return font;
}

// The first `count` characters of `text`, never half of a character written as two.
QString firstCharacters(const QString& text, int count) {
    // Counts UTF-16 units. For a letter followed by a two-unit character, a count of 2 would end
    // on the first half, so only the letter is returned; a count of 3 returns both.
    QString typed = text.left(count);
    if (!typed.isEmpty() && typed.back().isHighSurrogate()) typed.chop(1);
    return typed;
}

// How many characters typing out `text` takes: as many as are shown.
int lengthOf(const std::string& text) { return static_cast<int>(shownText(text).size()); }

// Draws `text` on one line at the left of `rect`, ending with an ellipsis when it does not fit.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text) {
    // Measures with the painter's current font, so callers set the font before calling.
    const QString shown =
        painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(rect.width()));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace

// The strip left out is on the left: for a width of 1000 the shape starts at 10.
QPainterPath RightClipper::clip(const QSizeF& size) const {
    const qreal width = 0.99 * size.width();
    return roundedRectPath(QRectF(size.width() - width, 0, width, size.height()),
                           {.topRight = kCornerRadius, .bottomRight = kCornerRadius});
}

QPainterPath CornerClipper::clip(const QSizeF& size) const {
    const qreal w = size.width();
    const qreal h = size.height();
    // The first two segments go out and back along the slant and enclose nothing.
    return polygonPath({{0, h}, {0.1 * w, 0}, {0, h}, {w, h}, {w, 0}, {0.1 * w, 0}});
}

// With an end of 8, progress 0.3 gives 2.4, so 2, and progress 0.5 gives 4.
int QuickReminder::IntegerRun::at(double progress) const {
    return static_cast<int>(std::lround(end * progress));
}

// No value is treated like an empty list. Shuffling comes before refresh, which already reads the
// first task. The timer and frame callbacks hold `this`, so neither may run after the panel is
// gone.
QuickReminder::QuickReminder(std::optional<ReminderTasks> reminderTasks, QWidget* parent)
    : QWidget(parent),
      _tasks(reminderTasks ? std::move(*reminderTasks) : ReminderTasks{}),
      _animationController(kTypingDuration) {
    std::shuffle(_tasks.begin(), _tasks.end(), randomSource());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setHeadingSize(kHeadingSize);
    refresh();
    _animationController.onFrame([this] { update(); });
    _timer = appClock().every(kPeriod, [this] { tick(); });
    _animationController.start();
}

// The lines below the heading are stacked from its height, so a new size moves them all.
void QuickReminder::setHeadingSize(int pixelSize) {
    if (headingFont_.pixelSize() == pixelSize) return;
    headingFont_ = textFont(TextFamily::KronaOne, pixelSize);
    layOut();
    update();
}

void QuickReminder::tick() {
    // Three tasks give 0, 1, 2, 0; a single task is typed again each time. The test for an empty
    // list avoids a remainder by zero.
    _position = _tasks.empty() ? 0 : (_position + 1) % _tasks.size();
    refresh();
    _animationController.start();
}

// The fields are set before layOut and the accessible texts, because both read them through
// infoText. The three strip fields are set or cleared together.
void QuickReminder::refresh() {
    if (_tasks.empty()) {
        _aniimationTask.end = kNoTasksLength;
        _aniimationTaskDes.end = 0;
        _infoTag.reset();
        _infoEdited.reset();
        _infoDeadline.reset();
    } else {
        const auto& [task, tag] = _tasks[_position];
        _aniimationTask.end = lengthOf(task->title);
        _aniimationTaskDes.end = lengthOf(task->descriptionText());
        _infoTag = shownText(tag->tagName);
        _infoEdited = QString::fromStdString(task->createdAt);
        _infoDeadline = QString::fromStdString(task->deadlineText());
    }
    layOut();
    nameForAssistiveTechnology();
    update();
}

// A title of ten characters at half progress shows five and the "_"; at the start only the "_"
// shows. The cut comes before oneLine because the run's length was counted on the text with its
// line breaks.
QString QuickReminder::taskLine() const {
    const int typed = _aniimationTask.at(_animationController.progress());
    if (_tasks.empty()) return kNoTasks.left(typed);
    const QString title = shownText(_tasks[_position].first->title);
    return oneLine(firstCharacters(title, typed)) + QLatin1Char('_');
}

QString QuickReminder::descriptionLine() const {
    if (_tasks.empty()) return {};
    const TaskModel& task = *_tasks[_position].first;
    if (!task.hasDescription()) return {};
    const int typed = _aniimationTaskDes.at(_animationController.progress());
    return oneLine(firstCharacters(shownText(*task.description), typed)) + QLatin1Char('_');
}

// Testing the tag alone is enough, as refresh sets the creation text along with it. Passing all
// three values to one arg call keeps a "%2" inside a tag name from being taken for a placeholder.
QString QuickReminder::infoText() const {
    if (!_infoTag) return {};
    return oneLine(QStringLiteral("Tag-%1  /  Edited-%2  /  Deadline-%3")
                       .arg(isolated(*_infoTag), _infoEdited->left(kShownCreatedAt),
                            _infoDeadline.value_or(QString())));
}

// Gives the full texts, not the typed part, and runs once per refresh, so assistive technology
// does not meet a name that changes letter by letter.
void QuickReminder::nameForAssistiveTechnology() {
    if (_tasks.empty()) {
        setAccessibleName(kNoTasks.left(kNoTasksLength));
        setAccessibleDescription(QString());
        return;
    }
    const TaskModel& task = *_tasks[_position].first;
    setAccessibleName(oneLine(shownText(task.title)));
    const QString description =
        task.hasDescription() ? oneLine(shownText(task.descriptionText())) : QString();
    setAccessibleDescription(
        description.isEmpty() ? infoText() : description + QStringLiteral(". ") + infoText());
}

void QuickReminder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The stroke is centred on its outline. Moving that in by 1.5 keeps all 3 pixels inside the
    // panel, and the radius of 68.5 gives the stroke's outer edge the radius of 70 that the clip
    // has.
    const qreal inset = kBorderWidth / 2;
    const QPainterPath outline =
        roundedRectPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                        {.topRight = kCornerRadius - inset, .bottomRight = kCornerRadius - inset});
    QPainterPathStroker stroker;
    stroker.setWidth(kBorderWidth);
    // Cutting the stroke itself keeps the clip's edges smooth.
    border_ = stroker.createStroke(outline).intersected(RightClipper().clip(QSizeF(size())));
    layOut();
}

void QuickReminder::layOut() {
    // The texts start 28 right of the clip's edge: at a width of 1000 that is 10 + 28 = 38,
    // leaving 1000 - 38 - 56 = 906 for them.
    const qreal left = width() - 0.99 * width() + kPaddingLeft;
    const qreal textWidth = std::max<qreal>(0, width() - left - kPaddingRight);
    const qreal headingHeight = QFontMetricsF(headingFont_).height();
    headingRect_ = QRectF(left, kPaddingTop, textWidth, headingHeight);
    taskRect_ = QRectF(left, headingRect_.bottom(), textWidth, QFontMetricsF(taskFont()).height());
    descriptionRect_ =
        QRectF(left, taskRect_.bottom(), textWidth, QFontMetricsF(descriptionFont()).height());

    const QString info = infoText();
    // An empty stripText_ is what tells paintEvent to leave the strip out.
    if (info.isEmpty()) {
        stripText_.clear();
        stripPath_ = QPainterPath();
        return;
    }
    // The text is centred in the strip and stays clear of the slant, which takes a tenth of the
    // width at the top edge: the strip leaves that tenth free on both sides.
    constexpr qreal kTextShare = 1 - 2 * kStripSlant;
    const QFontMetricsF metrics(stripFont());
    // A text 200 wide asks for (200 + 16) / 0.8 = 270, which gives back exactly 200 of room. If
    // only 250 is available, the room is 250 * 0.8 - 16 = 184 and the text is elided.
    const qreal wanted = (metrics.horizontalAdvance(info) + 2 * kStripPadding) / kTextShare;
    const qreal stripWidth = std::min(wanted, textWidth);
    const qreal textRoom = std::max<qreal>(0, stripWidth * kTextShare - 2 * kStripPadding);
    stripText_ = metrics.elidedText(info, Qt::ElideRight, textRoom);
    stripRect_ = QRectF(left, height() - kPaddingBottom - kStripHeight, stripWidth, kStripHeight);
    // The shape is made at the origin and then moved to the strip's place.
    stripPath_ = CornerClipper().clip(stripRect_.size()).translated(stripRect_.topLeft());
}

void QuickReminder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled, not stroked, since border_ is already the outline of the stroke.
    painter.fillPath(border_, bright_green);
    painter.setPen(bright_green);
    painter.setFont(headingFont_);
    drawLine(painter, headingRect_, QStringLiteral("QUICK REMINDER"));
    painter.setFont(taskFont());
    drawLine(painter, taskRect_, taskLine());
    painter.setFont(descriptionFont());
    drawLine(painter, descriptionRect_, descriptionLine());
    // The strip comes last, with white text over its green shape; without strip text nothing is
    // left to draw.
    if (stripText_.isEmpty()) return;
    painter.fillPath(stripPath_, bright_green);
    painter.setFont(stripFont());
    painter.setPen(Qt::white);
    painter.drawText(stripRect_, Qt::AlignCenter, stripText_);
}

}  // namespace zephron
