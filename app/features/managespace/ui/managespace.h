#pragma once
// The manage-space screen: every tag and every quote side by side, where quotes are written,
// changed and deleted and tags are made and opened for editing. Over the home page's dark
// background it shows the title strip with the window buttons, the back icon that leads to a new
// home page, the backups icon beside it that opens the Backups dialog and, while the window is
// wider than 1084, the title "Manage Space"; below, the
// column "All Tags", a bright green divider and the column "All Quotes", each list in its box's
// key order. Each list follows its own box: any change of the box shows it again.
//
// "add new tag" and a tag's entry open the tag editor over this screen, "add new quote" and a
// quote's entry the quote editor; the screen stays in place beneath them.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "records/box_listener.h"
#include "uikit/accessibility.h"
#include "uikit/navigator.h"

class QLabel;

namespace zephron {

class BackIcon;
class BackupsIcon;
class ManageColumn;
class TitleStrip;

// Where manage space leads. A route left empty leads nowhere.
struct ManageSpaceRoutes {
    // The back icon.
    ScreenFactory home;
    // "add new tag" (no tag) and a tag's entry: the tag editor over `context`.
    std::function<void(QWidget* context, std::shared_ptr<TagModel> tag)> editTag;
    // "add new quote" (no quote) and a quote's entry: the quote editor over `context`.
    std::function<void(QWidget* context, std::shared_ptr<QuotesModel> quote)> editQuote;
    // The backups icon: the Backups dialog over `context`.
    std::function<void(QWidget* context)> backups;
};

class ManageSpacce final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr int kTitleShownAbove = 1084;  // window width, exclusive
    static constexpr int kTitleSize = 36;
    static constexpr int kHeaderHeight = 70;
    static constexpr QPoint kBackIconAt{30, 5};
    static constexpr QPoint kBackupsIconAt{85, 5};
    static constexpr int kDividerWidth = 5;

    // Needs the boxes "tags" and "quotes" open.
    explicit ManageSpacce(ManageSpaceRoutes routes);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    TitleStrip* titleStrip() const { return titleStrip_; }
    QLabel* title() const { return title_; }
    BackIcon* backIcon() const { return back_; }
    BackupsIcon* backupsIcon() const { return backups_; }
    ManageColumn* tagsColumn() const { return tagsColumn_; }
    ManageColumn* quotesColumn() const { return quotesColumn_; }
    // The divider's place: 5 wide, 100 less than the window high, between the columns.
    QRect divider() const { return divider_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showTags();
    void showQuotes();
    void goHome();
    void editTag(std::shared_ptr<TagModel> tag);
    void editQuote(std::shared_ptr<QuotesModel> quote);

    ManageSpaceRoutes routes_;
    QImage background_;  // drawn once per size
    QRect divider_;
    BoxListener<TagModel> tags_;
    BoxListener<QuotesModel> quotes_;
    // The records behind the entries, row by row, as last shown.
    std::vector<std::shared_ptr<TagModel>> shownTags_;
    std::vector<std::shared_ptr<QuotesModel>> shownQuotes_;

    BackIcon* back_;
    BackupsIcon* backups_;
    TitleStrip* titleStrip_;
    QLabel* title_;
    ManageColumn* tagsColumn_;
    ManageColumn* quotesColumn_;
};

}  // namespace zephron
