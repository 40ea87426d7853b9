#pragma once
// The colours and alien pictures every screen shares, so that all of them draw the same greens
// and pick their aliens from one list.

#include <QColor>

#include "zephron_asset_catalogue.h"

namespace zephron {

// Outlines, rules, resting text, the dial's face, the window buttons' icons: 0xFF0C911A.
inline constexpr QColor green{0x0C, 0x91, 0x1A};
// Headings and most text, hover highlights, dialog outlines: 0xFF00FF19.
inline constexpr QColor bright_green{0x00, 0xFF, 0x19};

// The standard warning colours: due-today notices in orange, expired ones and the
// missing-field notice in red.
inline constexpr QColor orange{0xFF, 0x98, 0x00};
inline constexpr QColor red{0xF4, 0x43, 0x36};

// Asset path prefixes of the ten aliens; a tag's pictures are a prefix followed by "_glow.png"
// or "_border.png".
inline constexpr const auto& alienloadbar = assets::kAlienPrefixes;

}  // namespace zephron
