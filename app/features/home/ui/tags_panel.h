#pragma once
// The home page's tags panel: a green-bordered box with its top-right corner rounded, the
// heading "TAGS" over a green rule, and below it either a scrolling list with one row per tag or,
// when there are no tags, the text "Go to manage space".

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "uikit/accessibility.h"

class QScrollArea;

namespace zephron {

class FadingText;
class TagList;
class TextLink;

class TagsPanel final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    explicit TagsPanel(QWidget* parent = nullptr);

    // The panel's height for a list `listHeight` high.
    static int heightFor(int listHeight);

    // Shows `count` rows named by `nameAt` (TagList), the row at `hovered` in the hovered look;
    // the list is `listHeight` high.
    void showTags(int count, std::function<QString(int)> nameAt, std::optional<int> hovered,
                  int listHeight);

    TagList* list() const { return list_; }
    // The link offered instead of the list while there are no tags.
    TextLink* manageSpaceLink() const { return manageSpaceLink_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeChildren();

    FadingText* heading_;
    TextLink* manageSpaceLink_;
    TagList* list_;
    QScrollArea* scroller_;
    int listHeight_ = 0;
};

}  // namespace zephron
