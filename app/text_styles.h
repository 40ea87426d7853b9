#pragma once
// The two text families the screens draw with, served from the fonts bundled in the
// application's resources, and the rule that maps a requested weight onto an existing face.

#include <QFont>

namespace zephron {

enum class TextFamily {
    KronaOne,  // headings, titles, the greeting, menu entries: one regular face
    Amiko,     // what the user wrote, list entries, dialog fields: faces 400, 600 and 700
    Default,   // the toolkit's own family
};

// Registers the bundled faces found under ":/assets/fonts/", once per process; later calls only
// return the first result. Call on the UI thread once the resources are initialised and before
// any widget asks for a font; returns false when a face could not be registered (text then falls
// back to the toolkit's family).
bool loadFonts();

// The weight of the face that draws `weight`: the nearest existing face, the lighter one on a
// tie (Amiko 500 → 400, 800 → 700). The default family takes any weight as it is.
int faceWeight(TextFamily family, int weight);

// A font of `family` at `pixelSize` logical pixels, drawn with the face `faceWeight` selects.
QFont textFont(TextFamily family, int pixelSize, int weight = 400);

}  // namespace zephron
