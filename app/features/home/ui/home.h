#pragma once
// The home page: the screen the program starts on and returns to. Over a dark radial background
// it shows, from top to bottom, the title strip with the greeting, the middle row (the dial and
// the quick reminder) and the bottom row (the progress indicator, the tags panel, and a column
// with the notifications box over the quote card).
//
// The page follows the box "tags": every change of the box, and every change of the page's own
// state (the pointer entering or leaving a tag row), shows the box's current values again. Each
// such build also reads the username again from the box "user".
//
// The dial, the quick reminder and the progress indicator are hosted in places of their exact
// sizes, and the quote card's frame is drawn empty; the elements themselves live elsewhere.

#include <zorv/box_extensions.h>

#include <QImage>
#include <QWidget>

#include "features/home/ui/home_layout.h"
#include "features/home/ui/home_page_state.h"
#include "features/tags/data/models/tags_model.h"
#include "shell/accessibility.h"

namespace zephron {

class FadingText;
class NotificationsBox;
class QuoteCard;
class TagsPanel;
class TitleStrip;

class HomePage final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    // Needs the box "tags" open. The notifications are judged at the app clock's "now" of each
    // build; the reminder candidates are shuffled with the program's random source.
    HomePage();
    ~HomePage() override;

    const HomePageState& state() const { return state_; }
    const HomeMetrics& metrics() const { return metrics_; }
    const HomeGeometry& geometry() const { return geometry_; }

    TitleStrip* titleStrip() const { return titleStrip_; }
    FadingText* greeting() const { return greeting_; }
    TagsPanel* tagsPanel() const { return tagsPanel_; }
    NotificationsBox* notificationsBox() const { return notifications_; }
    QuoteCard* quoteCard() const { return quoteCard_; }
    // The places of the hosted elements.
    QWidget* dialPlace() const { return dialPlace_; }
    QWidget* reminderPlace() const { return reminderPlace_; }
    QWidget* progressIndicatorPlace() const { return progressPlace_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Shows the boxes' current values: the tag rows, the notifications and the greeting.
    void rebuild();
    // Reads the username from the box "user" (opened on demand) and shows it once read.
    void getUsername();
    void showGreeting();
    void enterRow(int index);
    void leaveRow();

    HomePageState state_;
    HomeMetrics metrics_;
    HomeGeometry geometry_;
    bool built_ = false;
    QImage background_;  // drawn once per size
    zorv::BoxListenable<TagModel> tags_;
    zorv::BoxListeners::Listener tagsChanged_;

    TitleStrip* titleStrip_;
    FadingText* greeting_;
    QWidget* dialPlace_;
    QWidget* reminderPlace_;
    QWidget* progressPlace_;
    TagsPanel* tagsPanel_;
    NotificationsBox* notifications_;
    QuoteCard* quoteCard_;
};

}  // namespace zephron
