#pragma once
// The tiles of the manage-space lists, the add buttons and the entries alike: a box 500 × 30
// with a 1-wide green outline whose bottom-left corner is rounded to 15, cut by ClipBottom, so
// that only a thin wedge along its bottom edge shows. What a tile holds sits in its top-left
// part and is cut at its edges.

#include <QSize>

#include "uikit/splash_button.h"

class QPainter;
class QRectF;

namespace zephron {

inline constexpr QSize kTileSize{500, 30};
// Where a tile's content starts, from its left edge.
inline constexpr int kTileIndent = 12;

// Paints the tile's visible outline into `tile`.
void paintTile(QPainter& painter, const QRectF& tile);

// The add button of a list: "add new tag" or "add new quote" in Amiko 15, bright green, followed
// by a plus icon 20 high in bright green.
class AddTile final : public SplashButton {
    Q_OBJECT
  public:
    static constexpr int kIconSize = 20;

    explicit AddTile(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override { return kTileSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zephron
