#pragma once
// The application's icon: the alien-watch dial of the home page seen face on, for the window,
// the desktop's launchers and the notifications.

#include <QImage>
#include <array>

namespace artgen {

// The square sizes the icon is painted at, as desktops look them up.
inline constexpr std::array<int, 7> kApplicationIconSizes{16, 32, 48, 64, 128, 256, 512};

// size × size on transparency: the bezel with its four dots and the green face with its two
// black wedges. At the smallest sizes the dots stay two pixels wide so that they still show.
QImage paintApplicationIcon(int size);

}  // namespace artgen
