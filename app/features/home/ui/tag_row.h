#pragma once
// One row of the home page's tag list: a slot 43 high and at most 400 wide showing the tag's
// name over a thin green wedge along its bottom edge (a rounded outline box cut by ClipBottom).
// The row under the pointer draws its name in bright green and weight 800, the others in green
// and weight 500.

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace zephron {

class TagRow final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 43;
    static constexpr int kMaxWidth = 400;

    explicit TagRow(QWidget* parent = nullptr);

    // Shows `name` in the look of a hovered or resting row; repaints only what changed.
    void showTag(const QString& name, bool hovered);

    const QString& name() const { return name_; }
    bool isHovered() const { return hovered_; }
    QColor textColour() const;
    int textWeight() const;

  signals:
    void pointerEntered();
    void pointerLeft();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void elideName();

    QString name_;
    bool hovered_ = false;
    QPainterPath wedge_;  // the visible part of the outline, worked out once per size
    QString elided_;      // the name cut to the row's width
};

}  // namespace zephron
