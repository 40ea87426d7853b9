#include "zephron_assets.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE names a function that rcc generated; it must be called outside any namespace.
void initZephronAssets() { Q_INIT_RESOURCE(zephron_assets); }
