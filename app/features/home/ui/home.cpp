#include "features/home/ui/home.h"

#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "features/boxes/username.h"
#include "features/home/ui/find_overlay.h"
#include "features/home/ui/notifications_box.h"
#include "features/home/ui/quick_reminder.h"
#include "features/home/ui/quote_card.h"
#include "features/home/ui/quote_of_the_day.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "features/home/ui/task_progress_indicator.h"
#include "features/home/ui/zephron.h"
#include "records/box_list.h"
#include "records/record_changes.h"
#include "records/store_access.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/app_clock.h"
#include "uikit/fading_text.h"
#include "uikit/navigator.h"
#include "uikit/page_background.h"
#include "uikit/random_source.h"
#include "uikit/text_link.h"
#include "uikit/title_strip.h"

namespace zephron {
namespace {

constexpr int kGreetingSize = 33;
constexpr int kFindLinkSize = 16;
// The "find" link's place at the page's top left, clear of the greeting at every width.
constexpr QPoint kFindLinkAt{24, 22};
// Tasks judged for the notifications in one turn of the event loop: well under a millisecond.
constexpr std::size_t kTasksPerTurn = 4096;

std::vector<std::shared_ptr<TagModel>> allTags(const zorv::Box<TagModel>& box) {
    std::vector<std::shared_ptr<TagModel>> tags;
    tags.reserve(box.length());
    for (auto tag : box.values()) tags.push_back(std::move(tag));
    return tags;
}

TagProgress progressShown(const TagModel& tag) {
    return {tag.borderImage, tag.glowImage, tag.pendingCount, progressOf(tag)};
}

}  // namespace

HomePage::HomePage(HomeRoutes routes)
    : routes_(std::move(routes)),
      tags_(Boxes::getTags(), [this] { showTags(); }),
      quotes_(Boxes::getQuotes(), [this] { _getRandomQuote(); }),
      titleStrip_(new TitleStrip(this)),
      greeting_(new FadingText(textFont(TextFamily::KronaOne, kGreetingSize), bright_green,
                               Qt::AlignHCenter, this)),
      dial_(new ZephronWidget(this)),
      progressIndicator_(new TaskProgressIndicator(this)),
      tagsPanel_(new TagsPanel(this)),
      notifications_(new NotificationsBox(this)),
      quoteCard_(new QuoteCard(this)),
      findLink_(new TextLink(QStringLiteral("⌕ find"), textFont(TextFamily::Amiko, kFindLinkSize),
                             bright_green, this)) {
    setAccessibleName(QStringLiteral("Home"));
    connect(tagsPanel_->list(), &TagList::rowEntered, this, &HomePage::enterRow);
    connect(tagsPanel_->list(), &TagList::rowLeft, this, &HomePage::leaveRow);
    connect(tagsPanel_->list(), &TagList::rowPressed, this, [this](int index) {
        if (!routes_.editTag) return;
        routes_.editTag(this, tags_.box().getAt(std::size_t(index)), refreshPage());
    });
    connect(&notifications_->list(), &NotificationList::rowPressed, this, [this](int index) {
        if (routes_.editTag) routes_.editTag(this, notifications_->list().entry(index).tag, {});
    });
    connect(dial_, &ZephronWidget::clicked, this, [this] { goTo(routes_.menu); });
    // The window buttons stay above the greeting, which fades out before them.
    titleStrip_->raise();
    findLink_->setAccessibleName(QStringLiteral("Find (Ctrl+F)"));
    findLink_->raise();
    connect(findLink_, &QAbstractButton::clicked, this, &HomePage::openFind);
    // Anywhere in the window while the page is on top; a held Ctrl+F opens Find once.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    find->setAutoRepeat(false);
    connect(find, &QShortcut::activated, this, [this] {
        const Navigator* navigator = Navigator::of(this);
        if (isVisible() && !(navigator && navigator->topDialog())) openFind();
    });
    connect(tagsPanel_->manageSpaceLink(), &QAbstractButton::clicked, this,
            [this] { goTo(routes_.manageSpace); });

    state_.fn(allTags(tags_.box()), randomSource());
    reminder_ = new QuickReminder(state_._reminderTasks, this);
    getUsername();
    connect(&recordChanges(), &RecordChanges::changed, this, [this](const RecordChange& change) {
        if (change.box == tags_.box().name()) tagChanged(change);
    });
}

void HomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every widget is resized before it is first painted, so the first build happens here.
    const HomeMetrics metrics = HomeMetrics::forSize(size());
    const bool contentChanges = !built_ || metrics != metrics_;
    metrics_ = metrics;
    geometry_ = HomeGeometry::forSize(size(), metrics_);
    // The strip reaches past the window's edges by itself.
    titleStrip_->setGeometry(geometry_.topArea);
    greeting_->setGeometry(geometry_.greeting);
    greeting_->setRoomEnd(geometry_.greetingRoomEnd - geometry_.greeting.left());
    dial_->setGeometry(geometry_.dial);
    reminder_->setGeometry(geometry_.reminder);
    reminder_->setHeadingSize(metrics_.reminderHeadingSize);
    progressIndicator_->setGeometry(geometry_.progressIndicator);
    tagsPanel_->setGeometry(geometry_.tagsPanel);
    notifications_->setGeometry(geometry_.notifications);
    quoteCard_->setGeometry(geometry_.quoteCard);
    findLink_->setGeometry(QRect(kFindLinkAt, findLink_->sizeHint()));
    if (find_) find_->setGeometry(rect());
    if (contentChanges) rebuild();
}

void HomePage::rebuild() {
    built_ = true;
    showTags();
    judgeNotifications();
}

void HomePage::showTags() {
    if (!built_) return;
    const zorv::Box<TagModel> tags = tags_.box();
    // Names are read as rows are painted; a row may be painted between a removal and the
    // change's report, when the box is already shorter, or once it is closed.
    auto nameAt = [tags](int index) {
        const auto position = static_cast<std::size_t>(index);
        return tags.isOpen() && position < tags.length() ? shownText(tags.getAt(position)->tagName)
                                                         : QString();
    };
    tagsPanel_->showTags(static_cast<int>(tags.length()), std::move(nameAt), state_._hoveredIndex,
                         metrics_.tagListHeight);
    showHover();
    showGreeting();
    getUsername();
    _getRandomQuote();
}

void HomePage::showHover() {
    const zorv::Box<TagModel> tags = tags_.box();
    const std::optional<int> hovered = state_._hoveredIndex;
    tagsPanel_->list()->showHovered(hovered);
    progressIndicator_->showProgress(
        hovered && static_cast<std::size_t>(*hovered) < tags.length()
            ? std::optional(progressShown(*tags.getAt(static_cast<std::size_t>(*hovered))))
            : std::nullopt);
    dial_->setDescription(state_._dial);
}

void HomePage::tagChanged(const RecordChange& change) {
    // A scan under way takes the change in as it goes on: it starts over.
    if (!built_ || !notificationScan_.complete()) {
        if (built_) judgeNotifications();
        return;
    }
    const NotificationScan::Splice splice =
        notificationScan_.rejudgeTag(change.key, tags_.box().get(change.key));
    notifications_->replaceNotifications(
        splice.begin, splice.removed,
        std::span(notificationScan_.entries()).subspan(splice.begin, splice.inserted));
    notificationsChange_ = appClock().once(notificationScan_.nextChange(), [this] {
        if (tags_.box().isOpen()) judgeNotifications();
    });
}

void HomePage::judgeNotifications() {
    notificationsChange_.reset();
    notificationScan_.restart(appClock().now());
    notificationScan_.scan(tags_.box(), notifications_->entriesInView(metrics_), kTasksPerTurn);
    notifications_->showNotifications(notificationScan_.entries(), metrics_);
    continueNotifications();
}

void HomePage::judgeMoreNotifications() {
    notificationsQueued_ = false;
    // A box closed since (a restore closes them all) has nothing more to judge.
    if (notificationScan_.complete() || !tags_.box().isOpen()) return;
    const std::size_t shown = notificationScan_.entries().size();
    notificationScan_.scan(tags_.box(), 0, kTasksPerTurn);
    notifications_->appendNotifications(std::span(notificationScan_.entries()).subspan(shown));
    continueNotifications();
}

void HomePage::continueNotifications() {
    if (!notificationScan_.complete()) {
        // A zero timer waits for the events already queued, the window's paints and the
        // user's input among them, so that judging never delays what the user sees or does.
        if (!std::exchange(notificationsQueued_, true)) {
            QTimer::singleShot(0, this, &HomePage::judgeMoreNotifications);
        }
        return;
    }
    notificationsChange_ = appClock().once(notificationScan_.nextChange(), [this] {
        if (tags_.box().isOpen()) judgeNotifications();
    });
}

void HomePage::showGreeting() {
    greeting_->setText(greetingText(metrics_.greetingNamesUser, state_._username));
}

void HomePage::getUsername() {
    QPointer<HomePage> page(this);
    openValueBox(kUserBox).then([page](const zorv::Box<zorv::Value>& user) {
        if (!page) return;
        if (!page->user_) {
            page->user_ = std::make_unique<BoxListener<zorv::Value>>(
                user, [shown = page.data()] { shown->getUsername(); });
        }
        page->state_._username = storedUsername(user);
        page->showGreeting();
    });
}

void HomePage::_getRandomQuote() {
    QPointer<HomePage> page(this);
    openValueBox(kRandomQuoteBox).then([page](zorv::Box<zorv::Value> randomquote) {
        if (!page) return;
        const zorv::Box<QuotesModel> quotes = Boxes::getQuotes();
        const std::optional<std::size_t> position = getRandomQuotePosition(
            randomquote, quotes.length(), dayOfMonth(appClock().now()), drawBelowWithRandomSource);
        page->state_._quote = position ? quotes.getAt(*position) : nullptr;
        page->quoteCard_->showQuote(page->state_._quote);
    });
}

std::vector<PictureRequest> HomePage::firstFramePictures(qreal devicePixelRatio) {
    return TaskProgressIndicator::restingPictures(devicePixelRatio);
}

void HomePage::goTo(const ScreenFactory& screen) {
    Navigator* navigator = Navigator::of(this);
    if (navigator && screen) navigator->replace(screen());
}

ScreenFactory HomePage::refreshPage() const {
    // The editor's own buttons bring a new home page, as every return home does.
    return [routes = routes_] { return std::make_unique<HomePage>(routes); };
}

void HomePage::openFind() {
    if (!find_) {
        find_ = new FindOverlay(tags_.box(), this);
        connect(find_, &FindOverlay::itemOpened, this, &HomePage::openFound);
    }
    find_->open();
}

void HomePage::openFound(const FoundItem& item) {
    if (item.task && routes_.showTask) {
        routes_.showTask(this, item.tag, item.task->uid, refreshPage());
    } else if (routes_.editTag) {
        routes_.editTag(this, item.tag, refreshPage());
    }
}

void HomePage::enterRow(int index) {
    state_.enterRow(index);
    showHover();
}

void HomePage::leaveRow() {
    state_.leaveRow();
    showHover();
}

void HomePage::paintEvent(QPaintEvent*) {
    if (background_.size() != size()) background_ = radialBackground(size());
    QPainter(this).drawImage(0, 0, background_);
    if (!hoverPicturesPrefetched_) {
        hoverPicturesPrefetched_ = true;
        // After the first frame: decoded in the background, the tags' aliens are ready when the
        // pointer first rests on their rows.
        QMetaObject::invokeMethod(this, &HomePage::prefetchHoverPictures, Qt::QueuedConnection);
    }
}

void HomePage::prefetchHoverPictures() {
    if (!tags_.box().isOpen()) return;
    // Tags share a handful of aliens: each pair of pictures is asked for once.
    std::set<std::pair<std::string, std::string>> aliens;
    for (const auto& tag : tags_.box().values()) aliens.emplace(tag->borderImage, tag->glowImage);
    std::vector<TagProgress> shown;  // the requests refer to its texts
    shown.reserve(aliens.size());
    std::vector<PictureRequest> requests;
    for (const auto& [border, glow] : aliens) {
        shown.push_back({border, glow, 0, 0});
        for (const PictureRequest& request :
             TaskProgressIndicator::tagPictures(shown.back(), devicePixelRatioF())) {
            requests.push_back(request);
        }
    }
    prefetchAssetPictures(requests);
}

}  // namespace zephron
