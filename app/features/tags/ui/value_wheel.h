#pragma once
// A wheel of two-digit values from 00 to count − 1 that turns round: the chosen value large in
// the middle, two neighbours above and below it. Up and Down (and the mouse wheel) turn it by
// one, Page Up and Page Down by `pageStep`, Home and End to the ends; two digits typed in a row
// choose a value directly; a click on a neighbour turns it there; Enter activates the choice.
// Assistive technology sees one item per value, the chosen one marked, each choosable with its
// press action.

#include <QWidget>
#include <optional>

#include "uikit/accessibility.h"

namespace zephron {

class ValueWheel final : public QWidget, public PaintedRows {
    Q_OBJECT
  public:
    static constexpr int kVisibleRows = 5;

    ValueWheel(const QString& name, int count, int pageStep, int value, QWidget* parent = nullptr);

    int value() const { return value_; }
    int count() const { return count_; }
    // Chooses `value` modulo count.
    void setValue(int value);

    // Where the value `offset` rows from the chosen one (−2 … 2) is drawn.
    QRect rowAtOffset(int offset) const;

    int accessibleRowCount() const override { return count_; }
    QString accessibleRowText(int row) const override;
    // Values out of view lie above the wheel, outside it.
    QRect accessibleRowRect(int row) const override;
    bool accessibleRowHighlighted(int row) const override { return row == value_; }
    void pressAccessibleRow(int row) override { setValue(row); }

  signals:
    void valueChanged(int value);
    void activated();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // The offset (−2 … 2) of `row` from the chosen value, if it is in view.
    std::optional<int> offsetOf(int row) const;
    void typeDigit(int digit);

    int count_;
    int pageStep_;
    int value_;
    // The first digit of a value being typed, or −1.
    int typedDigit_ = -1;
    int wheelTurn_ = 0;
};

}  // namespace zephron
