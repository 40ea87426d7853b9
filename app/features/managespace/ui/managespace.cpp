/*
 * Fills two columns from the boxes of tags and quotes and turns presses there into calls of the
 * routes it was given. A change in a box runs that box's listener, which collects the records
 * again and hands the column texts made from them. A pressed entry comes back only as a row
 * number, so the vector of records kept here must match the column row for row. Geometry, divider
 * and background are settled on a resize, and painting only uses what that left.
 */
#include "features/managespace/ui/managespace.h"

#include <QLabel>
#include <QPainter>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "features/managespace/ui/back_icon.h"
#include "features/managespace/ui/backups_icon.h"
#include "features/managespace/ui/manage_column.h"
#include "features/managespace/ui/tile.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/navigator.h"
#include "uikit/page_background.h"
#include "uikit/title_strip.h"

namespace zephron {
namespace {

constexpr int kTagsHeadingSize = 18;
constexpr int kQuotesHeadingSize = 20;
// The divider is this much less high than the window, the columns twice as much.
constexpr int kDividerShortfall = 100;
constexpr int kColumnShortfall = 200;
constexpr int kTimeTextLength = 19;

// Keeps date and time to the second: "2026-12-14 09:30:00.125" becomes "2026-12-14 09:30:00". A
// shorter stamp comes back whole.
QString timeText(const std::string& stamp) {
    return QString::fromStdString(stamp).left(kTimeTextLength);
}

// Collects the box's records in the order of its values. Only the pointers are copied: the records
// stay shared, and the vector keeps them alive and in place for the row numbers even when the box
// changes afterwards.
template <class Record>
std::vector<std::shared_ptr<Record>> allRecords(const zorv::Box<Record>& box) {
    std::vector<std::shared_ptr<Record>> records;
    records.reserve(box.length());
    for (auto record : box.values()) records.push_back(std::move(record));
    return records;
}

// One entry per record: its `text` and the first 19 characters of its time stamp `stamp`.
template <class Record>
std::vector<RecordRow> rowsOf(const std::vector<std::shared_ptr<Record>>& records,
                              std::string Record::*text, std::string Record::*stamp) {
    std::vector<RecordRow> rows;
    rows.reserve(records.size());
    for (const auto& record : records) {
        // The two member pointers choose the fields, so one template serves both kinds of record.
        // The order of `records` is kept, since the row number is later used as an index into the
        // same vector.
        rows.push_back({shownText((*record).*text), timeText((*record).*stamp)});
    }
    return rows;
}

}  // namespace

// The listeners are members declared before the columns, so their callbacks may only run once the
// constructor has made the widgets that showTags and showQuotes fill.
ManageSpacce::ManageSpacce(ManageSpaceRoutes routes)
    : routes_(std::move(routes)),
      tags_(Boxes::getTags(), [this] { showTags(); }),
      quotes_(Boxes::getQuotes(), [this] { showQuotes(); }),
      back_(new BackIcon(this)),
      backups_(new BackupsIcon(this)),
      titleStrip_(new TitleStrip(this)),
      title_(new QLabel(this)),
      tagsColumn_(new ManageColumn(QStringLiteral("All Tags"), kTagsHeadingSize,
                                   QStringLiteral("add new tag"), QStringLiteral("Tags"), this)),
      quotesColumn_(new ManageColumn(QStringLiteral("All Quotes"), kQuotesHeadingSize,
                                     QStringLiteral("add new quote"), QStringLiteral("Quotes"),
                                     this)) {
    setAccessibleName(QStringLiteral("Manage Space"));
    title_->setFont(textFont(TextFamily::KronaOne, kTitleSize));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, bright_green);
    title_->setPalette(palette);
    title_->setAlignment(Qt::AlignCenter);
    // The title lies over the strip; the window buttons beneath take the pointer.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Reading order, as the widgets were made: the back icon, the backups icon, the window
    // buttons, then the columns left to right, each with its add tile before its entries.
    setTabOrder(tagsColumn_->addTile(), tagsColumn_->list());
    setTabOrder(tagsColumn_->list(), quotesColumn_->addTile());
    setTabOrder(quotesColumn_->addTile(), quotesColumn_->list());

    connect(back_, &QAbstractButton::clicked, this, &ManageSpacce::goHome);
    connect(backups_, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a route left unset is tested first and the
        // click does nothing. The other routes are guarded in the same way.
        if (routes_.backups) routes_.backups(this);
    });
    connect(tagsColumn_->addTile(), &QAbstractButton::clicked, this, [this] { editTag(nullptr); });
    // The row number indexes the records as last shown, not the box, whose contents may have moved
    // on. The lookup with at() throws on a row outside the vector.
    connect(tagsColumn_->list(), &RecordList::rowPressed, this,
            [this](int row) { editTag(shownTags_.at(static_cast<std::size_t>(row))); });
    connect(quotesColumn_->addTile(), &QAbstractButton::clicked, this,
            [this] { editQuote(nullptr); });
    connect(quotesColumn_->list(), &RecordList::rowPressed, this,
            [this](int row) { editQuote(shownQuotes_.at(static_cast<std::size_t>(row))); });

    // The first fill comes last, when both columns exist; later ones come from the listeners.
    showTags();
    showQuotes();
}

void ManageSpacce::showTags() {
    shownTags_ = allRecords(tags_.box());
    // Tags show when they were made, quotes when they were last edited.
    tagsColumn_->showRows(rowsOf(shownTags_, &TagModel::tagName, &TagModel::createdAt));
}

void ManageSpacce::showQuotes() {
    shownQuotes_ = allRecords(quotes_.box());
    quotesColumn_->showRows(rowsOf(shownQuotes_, &QuotesModel::quoteText, &QuotesModel::editedAt));
}

void ManageSpacce::goHome() {
    Navigator* navigator = Navigator::of(this);
    // The factory runs only if this screen sits in a navigator and a home route is set, so no page
    // is built that nobody would show.
    if (navigator && routes_.home) navigator->replace(routes_.home());
}

void ManageSpacce::editTag(std::shared_ptr<TagModel> tag) {
    if (routes_.editTag) routes_.editTag(this, std::move(tag));
}

void ManageSpacce::editQuote(std::shared_ptr<QuotesModel> quote) {
    if (routes_.editQuote) routes_.editQuote(this, std::move(quote));
}

void ManageSpacce::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    titleStrip_->setGeometry(0, 0, w, kHeaderHeight);
    title_->setGeometry(0, 0, w, TitleStrip::kLineTop);
    // The limit is exclusive: at 1084 the label is emptied, at 1085 it has its text. The label
    // itself stays in place, and the screen's accessible name does not depend on it.
    title_->setText(w > kTitleShownAbove ? QStringLiteral("Manage Space") : QString());
    back_->move(kBackIconAt);
    // The title strip spans the whole width and was made after the two icons, so it is stacked
    // above them. Raising the icons brings them back on top, where they can be seen and clicked.
    back_->raise();
    backups_->move(kBackupsIconAt);
    backups_->raise();

    const int dividerHeight = std::max(0, h - kDividerShortfall);
    const int columnHeight = std::max(0, h - kColumnShortfall);
    divider_ = QRect((w - kDividerWidth) / 2, kHeaderHeight, kDividerWidth, dividerHeight);
    // Centres the columns on the divider's height. In a window 800 high the divider is 700 high
    // from 70, the columns are 600 high, and they start at 70 + (700 - 600) / 2 = 120.
    const int columnTop = divider_.top() + (dividerHeight - columnHeight) / 2;
    tagsColumn_->setGeometry(0, columnTop, ManageColumn::kWidth, columnHeight);
    quotesColumn_->setGeometry(w - ManageColumn::kWidth, columnTop, ManageColumn::kWidth,
                               columnHeight);
    // The gradient is drawn again only when the size differs from that of the kept image. It must
    // match the window, because paintEvent draws it at the origin without scaling.
    if (background_.size() != size()) background_ = radialBackground(size());
}

void ManageSpacce::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
    painter.fillRect(divider_, bright_green);
}

}  // namespace zephron
