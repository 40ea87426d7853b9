#pragma once
// The frame of the home page's quote card: a box 190 high with a thin green border and a rounded
// bottom-left corner, cut by LeftClipper to the left 98 % of its width, so the border's right
// side falls outside the cut. Its content, the quote of the day, is hosted inside it.

#include <QPainterPath>
#include <QWidget>
#include "shell/accessibility.h"

namespace zephron {

class QuoteCard final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    explicit QuoteCard(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPainterPath border_;  // the visible border, worked out once per size
};

}  // namespace zephron
