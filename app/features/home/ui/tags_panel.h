#pragma once
// The home page's tags panel: a green-bordered box with its top-right corner rounded, the
// heading "TAGS" over a green rule, and below it either a scrolling list with one row per tag or,
// when there are no tags, the text "Go to manage space".
//
// Rows are kept in a pool and only updated when the tags change, so a rebuild costs little more
// than comparing texts.

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QScrollArea;

namespace zephron {

class FadingText;
class TagRow;

class TagsPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit TagsPanel(QWidget* parent = nullptr);

    // The panel's height for a list `listHeight` high.
    static int heightFor(int listHeight);

    // Shows one row per name, in order, the row at `hovered` in the hovered look; the list is
    // `listHeight` high.
    void showTags(const std::vector<QString>& names, std::optional<int> hovered, int listHeight);

    int rowCount() const { return shownRows_; }
    TagRow* row(int index) const;
    // The text offered instead of the list while there are no tags.
    FadingText* manageSpaceLink() const { return manageSpaceLink_; }

  signals:
    void rowEntered(int index);
    void rowLeft();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeChildren();
    TagRow* pooledRow(int index);

    FadingText* heading_;
    FadingText* manageSpaceLink_;
    QScrollArea* list_;
    QWidget* rowsHost_;
    std::vector<TagRow*> rows_;  // the pool, owned by rowsHost_
    int shownRows_ = 0;
    int listHeight_ = 0;
};

}  // namespace zephron
