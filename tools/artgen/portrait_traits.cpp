/*
 * Turns a seeded random source into the full set of traits for one alien. The entry point fills
 * one struct in four stages, colours, head, eyes and adornments, and the eye stage reads the skin
 * tone and head width set before it. All stages share the same generator, so the order and number
 * of draws is part of the result: adding, removing or moving a draw changes the later traits for
 * the same seed.
 */
#include "portrait_traits.h"

#include <array>

#include "theme_colours.h"

namespace artgen {
namespace {

template <typename T, std::size_t N>
T oneOf(SeededRandom& random, const std::array<T, N>& choices) {
    return choices[static_cast<std::size_t>(random.below(static_cast<int>(N)))];
}

// Picks an index with the given relative weights.
int weighted(SeededRandom& random, std::initializer_list<double> weights) {
    // The weights need not add up to 1. With {0.15, 0.55, 0.15, 0.15} a roll of 0.6 passes the
    // first weight, drops to 0.45, falls under 0.55 and gives index 1.
    double total = 0;
    for (double weight : weights) total += weight;
    double roll = random.between(0, total);
    int index = 0;
    for (double weight : weights) {
        if (roll < weight) return index;
        roll -= weight;
        ++index;
    }
    // Reached if rounding in the subtractions leaves the roll no smaller than the last weight; the
    // last index is then the answer.
    return index - 1;
}

QColor greenOfValue(SeededRandom& random, double value) {
    const double hue = random.between(118, 142) / 360.0;
    const double saturation = random.between(0.7, 0.95);
    return QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(saturation),
                            static_cast<float>(value));
}

void rollColours(SeededRandom& random, PortraitTraits& traits) {
    // Either branch brings this stage to eight draws, so the head starts at the same place in the
    // sequence for both skin tones.
    traits.darkSkin = random.chance(0.55);
    if (traits.darkSkin) {
        traits.skinLight = greenOfValue(random, random.between(0.3, 0.42));
        traits.skinDark = greenOfValue(random, random.between(0.08, 0.14));
        traits.rim = bright_green();
        traits.glow = random.chance(0.5) ? bright_green() : mint();
    } else {
        traits.skinLight = greenOfValue(random, random.between(0.72, 0.92));
        traits.skinDark = greenOfValue(random, random.between(0.36, 0.5));
        traits.rim = random.chance(0.5) ? bright_green() : mint();
        traits.glow = bright_green();
    }
}

void rollHead(SeededRandom& random, PortraitTraits& traits) {
    traits.headHalfWidth = random.between(92, 126);
    traits.headHalfHeight = random.between(100, 128);
    traits.headCentreY = random.between(222, 238);
    traits.widestAt = random.between(-0.5, 0.05);
    traits.chinWidth = random.between(0.2, 0.75);
    traits.brainLobes = random.chance(0.2);
}

void rollEyes(SeededRandom& random, PortraitTraits& traits) {
    traits.eyeCount = 1 + weighted(random, {0.15, 0.55, 0.15, 0.15});
    traits.eyeStyle =
        traits.darkSkin
            ? oneOf(random, std::array{EyeStyle::Neon, EyeStyle::Ringed, EyeStyle::Slit})
            : oneOf(random, std::array{EyeStyle::Void, EyeStyle::Void, EyeStyle::Slit});
    // A lone eye may grow larger: with a half width of 100 it gets 20 to 42 pixels, while two or
    // more get 20 to 34.
    traits.eyeSize = traits.headHalfWidth * random.between(0.2, traits.eyeCount == 1 ? 0.42 : 0.34);
    // Ringed eyes skip this draw, so the traits after it use numbers one place earlier.
    traits.eyeRoundness = traits.eyeStyle == EyeStyle::Ringed ? 1.0 : random.between(0.4, 0.75);
    traits.eyeTilt = random.between(0, 32);
    traits.eyeSpacing = random.between(0.36, 0.5);
    traits.eyeHeight = random.between(-0.12, 0.18);
}

void rollAdornments(SeededRandom& random, PortraitTraits& traits) {
    // The weights follow the order of the enumerators, here None, Antennae, Horns; reordering an
    // enum changes the odds.
    traits.headGear = static_cast<HeadGear>(weighted(random, {0.35, 0.4, 0.25}));
    traits.headGearCount = 1 + weighted(random, {0.3, 0.55, 0.15});
    traits.headGearLength = random.between(34, 64);
    traits.headGearSpread = random.between(0.2, 0.8);
    traits.ears = static_cast<Ears>(weighted(random, {0.4, 0.2, 0.2, 0.2}));
    traits.mouth = static_cast<Mouth>(weighted(random, {0.15, 0.3, 0.2, 0.15, 0.2}));
    traits.nostrils = random.chance(0.5);
    // Adding 1 to 0..5 skips None, so the first marking is a real one.
    traits.marking = static_cast<Marking>(1 + random.below(6));
    traits.secondMarking =
        random.chance(0.35) ? static_cast<Marking>(1 + random.below(6)) : Marking::None;
    if (traits.secondMarking == traits.marking) traits.secondMarking = Marking::None;
    traits.frecklesSeed = static_cast<std::uint32_t>(random.below(1 << 30));
}

}  // namespace

PortraitTraits rollPortraitTraits(SeededRandom& random) {
    PortraitTraits traits{};
    rollColours(random, traits);
    rollHead(random, traits);
    rollEyes(random, traits);
    rollAdornments(random, traits);
    return traits;
}

}  // namespace artgen
