#pragma once
// Path builders shared by the clip shapes and the painted chrome.

#include <QPainterPath>
#include <QRectF>
#include <initializer_list>

namespace zephron {

// A closed polygon through `points`, filled with the non-zero rule.
QPainterPath polygonPath(std::initializer_list<QPointF> points);

// The wedge of the watch dials (the home page's and the menu's): a convex shape over the
// upper-left half of the box reaching out to (factor·w, factor·h): (0, 0), (0, h),
// (factor·w, factor·h), (w, 0).
QPainterPath zephWedge(const QSizeF& size, double factor);

// Circular corner radii of a rectangle; 0 keeps a corner square.
struct CornerRadii {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;
};

// `rect` with the given rounded corners. Radii that do not fit a side shrink together, by one
// factor for all corners, so that neighbouring corners never overlap.
QPainterPath roundedRectPath(const QRectF& rect, CornerRadii radii);

}  // namespace zephron
