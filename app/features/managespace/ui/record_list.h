#pragma once
// The entries of a manage-space list, painted as rows: one tile per record, holding in its
// top-left part the record's text in a box 350 wide and 18 high (Amiko 15, green, one line, cut
// with an ellipsis) over its time text (Amiko 10, green). Only the rows in view are painted, so a
// list of a thousand entries opens and scrolls as fast as a short one. A click, Enter or Space
// on an entry shows an ink splash on its tile and reports the row.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "uikit/ink_splash.h"
#include "uikit/painted_row_list.h"

namespace zephron {

// What one entry shows.
struct RecordRow {
    QString text;
    // The first 19 characters of the record's time text: date and time to the second.
    QString time;

    friend bool operator==(const RecordRow&, const RecordRow&) = default;
};

class RecordList final : public PaintedRowList {
    Q_OBJECT
  public:
    // A tile and the gap below it.
    static constexpr int kRowPitch = 40;
    static constexpr QSize kTextBox{350, 18};
    static constexpr int kTextSize = 15;
    static constexpr int kTimeSize = 10;

    explicit RecordList(const QString& name, QWidget* parent = nullptr);

    // Shows one entry per row, in order. Line breaks in a text show as blanks.
    void showRows(std::vector<RecordRow> rows);
    const RecordRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    // How many times the rows were shown anew: scrolling never does it.
    std::uint64_t builds() const { return builds_; }
    // The text as the entry's box shows it: cut with an ellipsis when wider than the box.
    QString shownText(int index) const;

    QRect rowRect(int index) const override;
    QString accessibleRowText(int row) const override;
    bool accessibleRowHighlighted(int) const override { return false; }
    QSize sizeHint() const override;

  protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void pressStarted(int row, int part, QPointF from) override;

  private:
    std::vector<RecordRow> rows_;
    std::uint64_t builds_ = 0;
    InkSplash splash_;
    std::optional<int> splashRow_;
};

}  // namespace zephron
