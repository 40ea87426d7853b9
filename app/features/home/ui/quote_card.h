#pragma once
// The home page's quote card: a box 190 high with a thin green border and a rounded bottom-left
// corner, cut by LeftClipper to the left 98 % of its width (so the border's right side, and what
// reaches past it, falls outside the cut). It shows the heading "QUOTE" over the quote of the day
// with its picture at the right, partly cut by the card's edge, or the hint to add quotes when
// there is none.
//
// The quote is laid out in a text box 350 wide under the heading, line by line, each line kept to
// what shows of the box: inside the cut, clear of the picture and inside the rounded corner. A
// quote too long for the card ends in an ellipsis on its last line that fits.

#include <QPainterPath>
#include <QWidget>
#include <memory>
#include <vector>

#include "features/quotes/data/models/quotes_model.h"
#include "uikit/accessibility.h"
#include "uikit/clip_shape.h"

namespace zephron {

// The left 98 % of the box.
class LeftClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

// One line of the quote as the card shows it.
struct QuoteCardLine {
    QRectF rect;
    QString text;
};

class QuoteCard final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    static const QString kNoQuotes;

    explicit QuoteCard(QWidget* parent = nullptr);

    // Shows `quote` (its text and picture as they are now), or the hint when it is null.
    void showQuote(const std::shared_ptr<QuotesModel>& quote);

    // The text shown under the heading.
    const QString& text() const { return text_; }
    // The asset path of the picture shown; empty without a quote.
    const QString& picture() const { return picture_; }

    // Where the text goes under the heading, and the picture's box, in the card's coordinates.
    QRectF textBox() const;
    QRectF pictureBox() const;
    // The lines the text is shown in, top to bottom.
    const std::vector<QuoteCardLine>& lines() const { return lines_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layOutText();

    QString text_;
    QString picture_;
    QPainterPath border_;  // the visible border, worked out once per size
    QPainterPath clip_;
    std::vector<QuoteCardLine> lines_;
};

}  // namespace zephron
