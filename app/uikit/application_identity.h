#pragma once
// Who the program is to the desktop: its name (also the name of its per-user data folder), its
// version, the id its desktop entry and icon are installed under, and its icon.

#include <QIcon>

namespace zephron {

inline constexpr const char* kApplicationName = "zephron";
// The desktop entry is "{id}.desktop", the icon and the metadata carry the same id.
inline constexpr const char* kDesktopId = "org.zephron.Zephron";

// Gives the process its name, version and desktop entry. Needs no application object.
void identifyApplication();

// The alien-watch dial at every size it is drawn at, from the compiled-in pictures.
QIcon applicationIcon();

}  // namespace zephron
