#pragma once
// The watch theme's inks. The two named greens are the application's own; the rest are the
// darker and lighter steps every picture draws its fills, rims and highlights from.

#include <QColor>

namespace artgen {

inline QColor green() { return QColor::fromRgba(0xFF0C911A); }
inline QColor bright_green() { return QColor::fromRgba(0xFF00FF19); }

// Near-black greens for fills and backgrounds, darkest first.
inline QColor void_black() { return QColor::fromRgba(0xFF020503); }
inline QColor shadow_green() { return QColor::fromRgba(0xFF071A0B); }
inline QColor deep_green() { return QColor::fromRgba(0xFF0E3316); }

// Light greens for hot spots: lit eyes, glints, the core of a glow.
inline QColor mint() { return QColor::fromRgba(0xFF8CFF98); }
inline QColor hot_white() { return QColor::fromRgba(0xFFE9FFEC); }

// The same colour with a different opacity (0..1).
inline QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

}  // namespace artgen
