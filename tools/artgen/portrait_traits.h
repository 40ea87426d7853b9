#pragma once
// What makes one portrait's alien: head shape, eyes, head-gear, markings and colours, all drawn
// from a seeded source. Lengths are in pixels of the 500 × 500 portrait.

#include <QColor>
#include <cstdint>

#include "seeded_random.h"

namespace artgen {

enum class EyeStyle { Void, Neon, Ringed, Slit };
enum class HeadGear { None, Antennae, Horns };
enum class Ears { None, Fins, Points, Frills };
enum class Mouth { None, Smile, Line, Small, Fangs };
enum class Marking { None, Chevrons, CheekDots, CentreStripe, TempleStripes, Freckles, Ridges };

struct PortraitTraits {
    // Head: half sizes, where the widest point sits (fraction of the half height, negative is up)
    // and how wide the chin stays (fraction of the half width).
    double headHalfWidth;
    double headHalfHeight;
    double headCentreY;
    double widestAt;
    double chinWidth;
    bool brainLobes;

    int eyeCount;  // 1 to 4
    EyeStyle eyeStyle;
    double eyeSize;       // half length of a main eye
    double eyeRoundness;  // half height over half length
    double eyeTilt;       // degrees, outer corners up
    double eyeSpacing;    // fraction of the half width
    double eyeHeight;     // fraction of the half height below the head centre

    HeadGear headGear;
    int headGearCount;  // 1 to 3
    double headGearLength;
    double headGearSpread;

    Ears ears;
    Mouth mouth;
    bool nostrils;
    Marking marking;
    Marking secondMarking;
    std::uint32_t frecklesSeed;

    // Colours: a dark-skinned alien has neon features; a light-skinned one has dark eyes.
    bool darkSkin;
    QColor skinLight;
    QColor skinDark;
    QColor rim;
    QColor glow;
};

PortraitTraits rollPortraitTraits(SeededRandom& random);

}  // namespace artgen
