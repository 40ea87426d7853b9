#pragma once
// The keyboard focus in the app's own look: a thin bright green outline around what has it,
// shown while the keyboard is in use. A focus that came with a click, or that the window gave its
// first control when it opened, shows no outline until a key is pressed.

#include <QPainter>
#include <QRectF>

class QWidget;

namespace zephron {

// Starts following whether the keyboard or the pointer was used last. Call once at start.
void installFocusVisibility();

// `widget` has the focus, and the keyboard was used last.
bool showsFocus(const QWidget& widget);

// Strokes the outline just inside `area`.
void paintFocusOutline(QPainter& painter, const QRectF& area, qreal cornerRadius = 4);

}  // namespace zephron
