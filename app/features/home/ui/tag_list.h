#pragma once
// The rows of the home page's tag list, painted by one widget: each row is a slot 43 high and at
// most 400 wide showing the tag's name over a thin green wedge along its bottom edge (a rounded
// outline box cut by ClipBottom). The hovered row draws its name in bright green and weight 800,
// the others in green and weight 500. Only rows in view are painted, and the pointer is followed
// row by row, so a long list costs no more than a short one.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace zephron {

// What one row shows.
struct TagRowLook {
    QString name;
    bool hovered;
    QColor textColour;
    int textWeight;
};

class TagList final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 43;
    static constexpr int kMaxRowWidth = 400;

    explicit TagList(QWidget* parent = nullptr);

    // Shows one row per name, the row at `hovered` in the hovered look; repaints only the rows
    // that changed.
    void showTags(const std::vector<QString>& names, std::optional<int> hovered);

    int rowCount() const { return static_cast<int>(names_.size()); }
    TagRowLook look(int index) const;
    // The row's place in this widget.
    QRect rowRect(int index) const;

  signals:
    // The pointer moved onto the row at `index`.
    void rowEntered(int index);
    // The pointer left the row it was on.
    void rowLeft();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::optional<int> rowAt(QPointF position) const;
    void pointerAt(std::optional<int> row);

    std::vector<QString> names_;
    std::optional<int> hovered_;
    std::optional<int> pointerRow_;  // the row under the pointer, as last reported
};

}  // namespace zephron
