/*
 * Paints the found tags and tasks as outlined rows and words the same rows for assistive
 * technology. showItems() stores the records and the time, then tells the base class how many rows
 * there are; paintRow() and accessibleRowText() look the record up by row number without checking
 * it, so the row count and items_ must change together. Both take the badge from the same stored
 * time, so what is read out matches what is painted.
 */
#include "features/home/ui/find_results.h"

#include <QFontMetrics>
#include <QPainter>

#include "constants.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/status_badge.h"

namespace zephron {
namespace {

constexpr int kTagTextSize = 12;
constexpr int kTitleTextSize = 17;
constexpr int kBadgeTextSize = 11;
constexpr int kBadgeHeight = 20;
constexpr int kBadgePaddingX = 10;
constexpr int kPaddingX = 12;
constexpr int kGap = 12;

// Made on first use rather than at program start, because a QFont needs the application object to
// exist; later rows share it.
const QFont& tagFont() {
    static const QFont font = textFont(TextFamily::Amiko, kTagTextSize);
    return font;
}
const QFont& titleFont() {
    static const QFont font = textFont(TextFamily::Amiko, kTitleTextSize);
    return font;
}
const QFont& badgeFont() {
    static const QFont font = textFont(TextFamily::Amiko, kBadgeTextSize);
    return font;
}

// One line: line breaks as spaces.
QString oneLine(const std::string& text) {
    QString line = shownText(text);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// An item without a task stands for its tag.
QString titleOf(const FoundItem& item) {
    return item.task ? oneLine(item.task->title) : QStringLiteral("the tag itself");
}

}  // namespace

FindResults::FindResults(QWidget* parent) : PaintedRowList(parent) {
    setAccessibleName(QStringLiteral("Results"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FindResults::showItems(std::vector<FoundItem> items, LocalDateTime now) {
    items_ = std::move(items);
    now_ = now;
    setRows(static_cast<int>(items_.size()), kRowHeight);
    // The size hint depends on the rows, so layouts have to ask for it again.
    updateGeometry();
    // Other items may fill the same number of rows, so a repaint is asked for in any case.
    update();
}

QSize FindResults::sizeHint() const { return {width(), rowsHeight()}; }

QString FindResults::accessibleRowText(int row) const {
    const FoundItem& item = items_[static_cast<std::size_t>(row)];
    QString text = QStringLiteral("tag: ") + oneLine(item.tag->tagName);
    if (item.task) {
        text += QStringLiteral(", task: ") + titleOf(item) + QStringLiteral(", ") +
                statusBadge(item.task->isDone, item.task->deadlineText(), now_).text;
    }
    return text;
}

void FindResults::paintRow(QPainter& painter, int index, const QRect& rect) {
    const FoundItem& item = items_[static_cast<std::size_t>(index)];
    // Taking 3 off above and below leaves a box 52 high in a row of 58, with 6 between
    // neighbouring boxes.
    const QRect row = rect.adjusted(0, 3, 0, -3);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor rule = green;
    rule.setAlphaF(0.6);
    painter.setPen(QPen(currentRow() == index ? bright_green : rule, 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel, so that the 1-wide line covers whole pixels instead of blurring
    // over two.
    painter.drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    // The right limit of the text, which a badge moves to the left. In a row 640 wide starting at
    // 0, it is 639 - 12 = 627 and the text gets 615; a badge 70 wide starts at 557, moves the
    // limit to 545 and leaves 533.
    int textRight = row.right() - kPaddingX;
    if (item.task) {
        const StatusBadge badge = statusBadge(item.task->isDone, item.task->deadlineText(), now_);
        const int width =
            QFontMetrics(badgeFont()).horizontalAdvance(badge.text) + 2 * kBadgePaddingX;
        const QRect place(textRight - width, row.center().y() - kBadgeHeight / 2, width,
                          kBadgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badge.colour);
        // A radius of half the height makes the ends full half circles.
        painter.drawRoundedRect(place, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        painter.setFont(badgeFont());
        painter.setPen(Qt::white);
        painter.drawText(place, Qt::AlignCenter, badge.text);
        textRight = place.left() - kGap;
    }
    const int textWidth = textRight - row.left() - kPaddingX;
    const QFontMetrics tagMetrics(tagFont());
    const QFontMetrics titleMetrics(titleFont());
    // Both lines are centred as one block: heights of 15 and 21 in a box of 52 leave (52 - 36) / 2
    // = 8 above.
    const int top = row.top() + (row.height() - tagMetrics.height() - titleMetrics.height()) / 2;
    painter.setFont(tagFont());
    painter.setPen(green);
    painter.drawText(QRect(row.left() + kPaddingX, top, textWidth, tagMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     tagMetrics.elidedText(oneLine(item.tag->tagName), Qt::ElideRight, textWidth));
    painter.setFont(titleFont());
    painter.setPen(bright_green);
    painter.drawText(
        QRect(row.left() + kPaddingX, top + tagMetrics.height(), textWidth, titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(titleOf(item), Qt::ElideRight, textWidth));
}

}  // namespace zephron
