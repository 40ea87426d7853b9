#pragma once
// Find's results: one row 58 high for each tag or task found, showing the tag's name (Amiko 12,
// green) over the task's title (Amiko 17, bright green; the tag's own row shows "the tag
// itself"), each one line ending with an ellipsis where it does not fit, and at the right the
// task's status badge as the tag editor shows it. The row under the pointer, or chosen with Up and
// Down in the search field, shows a bright green outline. Assistive technology reads a list of
// rows "tag: name, task: title, badge".

#include <vector>

#include "features/home/ui/find_index.h"
#include "records/local_time.h"
#include "uikit/painted_row_list.h"

namespace zephron {

class FindResults final : public PaintedRowList {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 58;

    explicit FindResults(QWidget* parent = nullptr);

    // Shows `items`, their badges judged at `now`, with none chosen.
    void showItems(std::vector<FoundItem> items, LocalDateTime now);
    const std::vector<FoundItem>& items() const { return items_; }
    // Chooses the row at `row` (clamped to the rows), scrolling it into view.
    void choose(int row) { moveCurrentRowTo(row); }

    QString accessibleRowText(int row) const override;
    bool accessibleRowHighlighted(int row) const override { return currentRow() == row; }
    QSize sizeHint() const override;

  protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;

  private:
    std::vector<FoundItem> items_;
    LocalDateTime now_{};
};

}  // namespace zephron
