#pragma once
// One column of the manage-space screen, 500 wide: its heading (Krona One, bright green), the
// add tile, and below them the entries, which scroll when there are more than fit.

#include <QWidget>
#include <vector>

#include "features/managespace/ui/record_list.h"
#include "uikit/accessibility.h"

class QLabel;
class QScrollArea;

namespace zephron {

class AddTile;

class ManageColumn final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr int kWidth = 500;
    static constexpr int kHeadingHeight = 44;
    static constexpr int kGap = 10;

    // `heading` in Krona One of `headingSize`; the add tile says `addLabel`; assistive technology
    // calls the entries `listName`.
    ManageColumn(const QString& heading, int headingSize, const QString& addLabel,
                 const QString& listName, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    QLabel* heading() const { return heading_; }
    AddTile* addTile() const { return addTile_; }
    RecordList* list() const { return list_; }
    QScrollArea* scrollArea() const { return scroller_; }

    void showRows(std::vector<RecordRow> rows);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeList();

    QLabel* heading_;
    AddTile* addTile_;
    RecordList* list_;
    QScrollArea* scroller_;
};

}  // namespace zephron
