/*
 * Lays a search column over its parent and keeps the results in step with the typed text. Each
 * change of the text runs search(), which asks the index, fills the count and the list, and then
 * places the children anew, since the list's height follows its rows. The keyboard mostly stays in
 * the field, whose key presses pass through eventFilter() first, so the arrows move the choice in
 * the list while typing goes on. Opening a result and closing Find both go through dismiss(),
 * which gives the focus back to the page.
 */
#include "features/home/ui/find_overlay.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "constants.h"
#include "features/home/ui/find_results.h"
#include "text_styles.h"
#include "uikit/app_clock.h"
#include "uikit/input_guard.h"
#include "uikit/list_scroll_area.h"
#include "uikit/one_line_input.h"
#include "uikit/text_colours.h"
#include "uikit/title_strip.h"

namespace zephron {
namespace {

constexpr int kFieldTextSize = 20;
constexpr int kFieldHeight = 44;
constexpr int kCountTextSize = 12;
constexpr int kTop = TitleStrip::kHeight + 20;
constexpr int kGap = 10;
constexpr int kBottom = 30;
// Room beside the results for the scroll bar.
constexpr int kScrollBarRoom = 14;

QString countText(std::size_t total, bool typed) {
    if (!typed) return QStringLiteral("type to find tags and tasks");
    if (total == 1) return QStringLiteral("1 result");
    return QStringLiteral("%1 results").arg(total);
}

}  // namespace

FindOverlay::FindOverlay(zorv::Box<TagModel> tags, QWidget* parent)
    : QWidget(parent),
      index_(std::move(tags)),
      field_(new OneLineInput(std::nullopt, this)),
      count_(colouredLabel(QString(), textFont(TextFamily::Amiko, kCountTextSize), green, this)),
      results_(new FindResults) {
    setAccessibleName(QStringLiteral("Find"));
    field_->setPlaceholderText(QStringLiteral("Find tags and tasks"));
    field_->setAccessibleName(QStringLiteral("Find"));
    field_->setFont(textFont(TextFamily::Amiko, kFieldTextSize));
    field_->setFrame(false);
    setInputColours(*field_, bright_green);
    field_->installEventFilter(this);
    column_ = makeListScrollArea(results_, this);
    column_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(field_, &QLineEdit::textChanged, this, &FindOverlay::search);
    connect(results_, &FindResults::rowPressed, this, &FindOverlay::openItem);
    // Hidden explicitly, so that showing the parent does not bring up Find with it.
    hide();
}

void FindOverlay::open() {
    if (QWidget* page = parentWidget()) setGeometry(page->rect());
    show();
    raise();
    field_->selectAll();
    field_->setFocus(Qt::ShortcutFocusReason);
    // The text may be the same as last time, when textChanged stays silent, while the records have
    // changed since; so the search is run here as well.
    search();
}

void FindOverlay::search() {
    const QString typed = field_->text();
    FoundItems found = index_.find(typed, kMaxShown);
    // Whether something was typed is judged by the parsed query, not by the raw text.
    const QString count = countText(found.total, !SearchQuery(typed.toStdString()).isEmpty());
    count_->setText(count);
    results_->showItems(std::move(found.items), appClock().now());
    results_->setAccessibleDescription(count);
    placeChildren();
}

void FindOverlay::openItem(int row) {
    if (row < 0 || row >= static_cast<int>(results_->items().size())) return;
    // A copy, taken before Find closes: it holds the tag and the task however the list changes
    // while the signal is handled.
    const FoundItem item = results_->items()[static_cast<std::size_t>(row)];
    dismiss();
    emit itemOpened(item);
}

void FindOverlay::dismiss() {
    hide();
    if (QWidget* page = parentWidget()) page->setFocus(Qt::OtherFocusReason);
}

bool FindOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int rows = static_cast<int>(results_->items().size());
        // With no row chosen this is -1, so Down goes to row 0, and Up, by its lower bound of 0,
        // goes there too.
        const int current = results_->currentRow().value_or(-1);
        switch (key->key()) {
            case Qt::Key_Down:
                if (rows > 0) results_->choose(current + 1);
                return true;
            case Qt::Key_Up:
                if (rows > 0) results_->choose(std::max(current - 1, 0));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // With none chosen the first row is opened; with no rows at all, openItem() turns
                // row 0 down. A repeat from a held key is swallowed without opening anything.
                if (!inputGuard().isKeyRepeat(*key)) openItem(std::max(current, 0));
                return true;
            case Qt::Key_Escape:
                if (inputGuard().admitsEscape(*key)) dismiss();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FindOverlay::focusNextPrevChild(bool) {
    // Two stops, so either way leads to the other one; the results only when there are some.
    const bool toResults = field_->hasFocus() && !results_->items().empty();
    (toResults ? static_cast<QWidget*>(results_) : field_)->setFocus(Qt::TabFocusReason);
    // True tells Qt that the focus has been dealt with, so it looks for no other widget in the
    // page beneath.
    return true;
}

void FindOverlay::keyPressEvent(QKeyEvent* event) {
    // Escape on the results, which leave it to their parent.
    if (event->key() == Qt::Key_Escape) {
        if (inputGuard().admitsEscape(*event)) dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindOverlay::mousePressEvent(QMouseEvent* event) {
    // Beside the column: Find closes, as a click beside a dialog closes it.
    const QRect column(field_->x(), field_->y(), kColumnWidth, column_->geometry().bottom());
    // The press is not handed to the base class, which would ignore it and so let it through to
    // the page.
    if (!column.contains(event->position().toPoint())) dismiss();
}

void FindOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// Places the column from top to bottom, each part starting from the height of the one above. A
// page 1280 wide puts its left edge at (1280 - 640) / 2 = 320.
void FindOverlay::placeChildren() {
    const int left = (width() - kColumnWidth) / 2;
    field_->setGeometry(left, kTop, kColumnWidth, kFieldHeight);
    const int countTop = kTop + kFieldHeight + kGap;
    count_->setGeometry(left, countTop, kColumnWidth, count_->sizeHint().height());
    const int listTop = countTop + count_->height() + kGap;
    results_->resize(kColumnWidth, results_->rowsHeight());
    // The list is as high as its rows until it reaches kBottom above the page's lower edge, and
    // scrolls from there. With room for 400, rows 174 high get 174 and rows 580 high get 400;
    // negative room gives 0.
    column_->setGeometry(
        left, listTop, kColumnWidth + kScrollBarRoom,
        std::max(0, std::min(height() - kBottom - listTop, results_->rowsHeight())));
}

void FindOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 240));
    // A rule under the field shows where to type.
    painter.setPen(QPen(bright_green, 1));
    const QRect field = field_->geometry();
    // Drawn 2 below the field, in the gap before the count, because the field is a child and
    // paints over what lies under it.
    painter.drawLine(field.bottomLeft() + QPoint(0, 2), field.bottomRight() + QPoint(0, 2));
}

}  // namespace zephron
