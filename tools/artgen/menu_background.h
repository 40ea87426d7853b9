#pragma once
// The menu's full-window backdrop: dark alien circuitry running out from dial rings at the
// centre. The weight of the picture sits around its centre, so any centred crop keeps it.

#include <QImage>

namespace artgen {

inline constexpr int kBackgroundWidth = 1920;
inline constexpr int kBackgroundHeight = 1080;

QImage paintMenuBackground();

}  // namespace artgen
