#pragma once
// The rows of the home page's tag list: each row is a slot 43 high and at most 400 wide showing
// the tag's name over a thin green wedge along its bottom edge (a rounded outline box cut by
// ClipBottom). The hovered row draws its name in bright green and weight 800, the others in green
// and weight 500. A name is one line: line breaks show as spaces, and what does not fit ends
// with an ellipsis.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

#include "uikit/painted_row_list.h"

namespace zephron {

// What one row shows.
struct TagRowLook {
    QString name;
    bool hovered;
    QColor textColour;
    int textWeight;
};

class TagList final : public PaintedRowList {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 43;
    static constexpr int kMaxRowWidth = 400;

    explicit TagList(QWidget* parent = nullptr);

    // Where the rows' names come from: the name of the tag at a position. Asked only for the
    // rows painted or read out, so a long list costs no more to show than a short one.
    using NameAt = std::function<QString(int index)>;

    // Shows `count` rows named by `nameAt`, the row at `hovered` in the hovered look; the names
    // may have changed, so the rows in view are painted again.
    void showTags(int count, NameAt nameAt, std::optional<int> hovered);
    // Moves the hovered look to the row at `hovered` (none: no row); repaints only the rows
    // whose look changes.
    void showHovered(std::optional<int> hovered);

    TagRowLook look(int index) const;
    QRect rowRect(int index) const override;

    QString accessibleRowText(int row) const override { return look(row).name; }
    bool accessibleRowHighlighted(int row) const override { return hovered_ == row; }

  protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;

  private:
    NameAt nameAt_;
    std::optional<int> hovered_;
};

}  // namespace zephron
