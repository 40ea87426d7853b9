#pragma once
// The two symbols of the home page's notification entries, drawn by the program: a sharp alert
// triangle for a deadline due today and an outlined danger octagon for an expired one.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace zephron {

// A filled triangle with an exclamation mark cut out of it, inside `box`.
void paintAlertSymbol(QPainter& painter, const QRectF& box, const QColor& colour);
// An octagon outline with an exclamation mark inside it, inside `box`.
void paintDangerSymbol(QPainter& painter, const QRectF& box, const QColor& colour);

}  // namespace zephron
