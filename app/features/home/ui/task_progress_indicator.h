#pragma once
// The progress indicator at the left of the home page's bottom row, 350 × 420. While the pointer
// rests on a tag row it shows that tag's alien filling up from below in proportion to its
// finished tasks, the finished share in whole percent and the number of tasks left; otherwise the
// empty watch with the hint to click the watch (the dial, which leads to the menu). Its pictures
// are decoded once per asset, at the size they are drawn.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uikit/accessibility.h"
#include "uikit/asset_pictures.h"
#include "uikit/clip_shape.h"

namespace zephron {

// A full-width band of height h·fraction whose bottom edge lies 45 above the box's bottom, so
// the glow fills the alien's outline from below as tasks get done.
class PercentClipper final : public ClipShape {
  public:
    explicit PercentClipper(double fraction) : fraction(fraction) {}

    QPainterPath clip(const QSizeF& size) const override;

    double fraction;
};

// What the indicator shows of the hovered tag.
struct TagProgress {
    std::string borderImage;
    std::string glowImage;
    std::int64_t pendingCount = 0;
    // The share of finished tasks, 0.0 to 1.0.
    double progress = 0;

    friend bool operator==(const TagProgress&, const TagProgress&) = default;
};

// The whole percent of `progress`, cut towards zero: 2 of 3 finished gives 66.
int percentOf(double progress);

class TaskProgressIndicator final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    static constexpr QSize kSize{350, 420};

    explicit TaskProgressIndicator(QWidget* parent = nullptr);

    // The pictures it draws in the empty state, at `devicePixelRatio`.
    static std::vector<PictureRequest> restingPictures(qreal devicePixelRatio);
    // The pictures it draws for `tag`.
    static std::vector<PictureRequest> tagPictures(const TagProgress& tag, qreal devicePixelRatio);

    // The hovered tag's progress, or none for the empty state; repaints only on a change.
    void showProgress(const std::optional<TagProgress>& shown);
    const std::optional<TagProgress>& shown() const { return shown_; }

    // "66%", or empty in the empty state.
    QString percentText() const;
    // "2 tasks left", or the hint to click the watch in the empty state.
    QString captionText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<TagProgress> shown_;
};

}  // namespace zephron
