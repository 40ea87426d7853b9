#pragma once
// The application's pictures (painted at build time) and fonts, compiled into a Qt resource.
// Every asset path "assets/..." is read as ":/assets/...", e.g. ":/assets/rath_glow.png" or
// ":/assets/fonts/<file>".
//
// The resource lives in a static library, so it must be registered explicitly: the application
// calls initZephronAssets() once at start, before it loads any picture or font.

void initZephronAssets();
