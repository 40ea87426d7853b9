#pragma once
// The home page: the screen the program starts on and returns to. Over a dark radial background
// it shows, from top to bottom, the title strip with the greeting, the middle row (the dial and
// the quick reminder) and the bottom row (the progress indicator, the tags panel, and a column
// with the notifications box over the quote card).
//
// The page follows the box "tags": every change of the box shows the box's current values again,
// and reads the username again from the box "user" and looks at the quote of the day again. The
// notification entries are judged when the page is built, and again whenever time alone changes
// them (the earliest waiting deadline passes, or the date changes): the entries in view at once,
// the rest in later turns of the event loop, so that a large box neither delays the page nor
// blocks input. A change of a tag (told on the change stream, records/record_changes.h) has that
// tag's entries judged again, the others staying as they are. Ctrl+F, or the "find" link at the
// top left, opens Find over the page (features/home/ui/find_overlay.h), and a result opened there
// leads to the tag editor. The pointer entering or leaving a tag
// row changes only what shows the hover: the row's look, the dial, which turns a quarter on
// entering, and the progress indicator, which shows the row's tag. A click on the dial opens the
// menu.
//
// Where the page leads (the menu, manage space, the tag editor) is handed in by the wiring, so
// the page knows none of those screens.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/home/ui/home_layout.h"
#include "features/home/ui/home_page_state.h"
#include "features/home/ui/notifications.h"
#include "features/tags/data/models/tags_model.h"
#include "records/box_listener.h"
#include "uikit/accessibility.h"
#include "uikit/app_clock.h"
#include "uikit/asset_pictures.h"
#include "uikit/navigator.h"

namespace zephron {

class FadingText;
class FindOverlay;
struct FoundItem;
class KeyboardButton;
class NotificationsBox;
struct RecordChange;
class QuickReminder;
class QuoteCard;
class TagsPanel;
class TaskProgressIndicator;
class TitleStrip;
class ZephronWidget;

// Where the home page leads. A route left empty leads nowhere.
struct HomeRoutes {
    // The dial's click.
    ScreenFactory menu;
    // "Go to manage space", offered while there are no tags.
    ScreenFactory manageSpace;
    // A tag row or a notification entry: opens the tag editor for `tag` over `context`; leaving
    // the editor by one of its own buttons replaces the page with `refreshPage`, when given.
    std::function<void(QWidget* context, std::shared_ptr<TagModel> tag, ScreenFactory refreshPage)>
        editTag;
    // A task found by Find: opens the tag editor as editTag does, with the task whose identifier
    // is `taskUid` scrolled into view and marked.
    std::function<void(QWidget* context, std::shared_ptr<TagModel> tag, std::string taskUid,
                       ScreenFactory refreshPage)>
        showTask;
};

class HomePage final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    // Needs the boxes "tags" and "quotes" open. The notifications are judged, and the quote of
    // the day chosen, at the app clock's "now" of each build; the reminder candidates are
    // shuffled, and the quote drawn, with the program's random source.
    explicit HomePage(HomeRoutes routes);

    // The pictures the page's first frame shows before any tag is hovered, for decoding ahead.
    static std::vector<PictureRequest> firstFramePictures(qreal devicePixelRatio);

    const HomePageState& state() const { return state_; }
    const HomeMetrics& metrics() const { return metrics_; }
    const HomeGeometry& geometry() const { return geometry_; }

    TitleStrip* titleStrip() const { return titleStrip_; }
    FadingText* greeting() const { return greeting_; }
    TagsPanel* tagsPanel() const { return tagsPanel_; }
    NotificationsBox* notificationsBox() const { return notifications_; }
    QuoteCard* quoteCard() const { return quoteCard_; }
    ZephronWidget* dial() const { return dial_; }
    QuickReminder* quickReminder() const { return reminder_; }
    TaskProgressIndicator* progressIndicator() const { return progressIndicator_; }
    KeyboardButton* findLink() const { return findLink_; }
    // Find, once it was first opened; null before.
    FindOverlay* findOverlay() const { return find_; }
    // Opens Find, as Ctrl+F does.
    void openFind();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Starts decoding the pictures the progress indicator shows for the tags under the pointer.
    void prefetchHoverPictures();
    // Shows the boxes' current values: the tag rows, the notifications, the hovered tag's
    // progress and the greeting; hands the dial its description.
    void rebuild();
    // The same but for the notifications, which follow the change stream tag by tag.
    void showTags();
    // The tag of `change` changed: its notification entries are judged again, the others kept.
    void tagChanged(const RecordChange& change);
    // Shows the hover of the state: the hovered row's look, the hovered tag's progress and the
    // dial's description.
    void showHover();
    // Judges the notification entries again at the clock's now: those in view at once, the rest
    // by judgeMoreNotifications().
    void judgeNotifications();
    void judgeMoreNotifications();
    // Queues the next part of the notification entries, or, once they are all judged, sets the
    // timer for the moment time alone changes them.
    void continueNotifications();
    // Reads the username from the box "user" (opened on demand) and shows it once read.
    void getUsername();
    void showGreeting();
    // Looks at the quote of the day in the box "randomquote" (opened on demand) and shows it.
    void _getRandomQuote();
    // Replaces the page with the screen `screen` makes.
    void goTo(const ScreenFactory& screen);
    void enterRow(int index);
    void leaveRow();
    // Opens what Find found in the tag editor.
    void openFound(const FoundItem& item);
    // The page that leaving the tag editor by its own buttons brings.
    ScreenFactory refreshPage() const;

    HomeRoutes routes_;
    HomePageState state_;
    HomeMetrics metrics_;
    HomeGeometry geometry_;
    bool built_ = false;
    bool hoverPicturesPrefetched_ = false;
    QImage background_;  // drawn once per size
    NotificationScan notificationScan_;
    bool notificationsQueued_ = false;
    std::unique_ptr<RunningTimer> notificationsChange_;
    BoxListener<TagModel> tags_;
    // The quote of the day and the greeting follow their boxes (an undo changes them under the
    // page); "user" is followed once it is open.
    BoxListener<QuotesModel> quotes_;
    std::unique_ptr<BoxListener<zorv::Value>> user_;

    TitleStrip* titleStrip_;
    FadingText* greeting_;
    ZephronWidget* dial_;
    QuickReminder* reminder_ = nullptr;  // made once the candidates are known
    TaskProgressIndicator* progressIndicator_;
    TagsPanel* tagsPanel_;
    NotificationsBox* notifications_;
    QuoteCard* quoteCard_;
    KeyboardButton* findLink_;
    FindOverlay* find_ = nullptr;  // made when first opened
};

}  // namespace zephron
