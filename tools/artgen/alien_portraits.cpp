/*
 * Paints a round badge with an alien's bust, using a number as the only input. The number seeds a
 * random source, the source yields the traits, and a HeadLayout turns the traits into positions to
 * which the features are tied. One group of functions only builds paths; the other only paints
 * them. paintPortrait() runs both and fixes the order from back to front: disc, shared glow,
 * shoulders, head gear, head, markings, mouth, eyes and finally the ring.
 */
#include "alien_portraits.h"

#include <QRadialGradient>
#include <cmath>
#include <numbers>
#include <vector>

#include "neon_ink.h"
#include "portrait_traits.h"
#include "seeded_random.h"
#include "shape_kit.h"
#include "theme_colours.h"

namespace artgen {
namespace {

constexpr double kCentre = kPortraitSize / 2.0;
constexpr double kBadgeRadius = 232;
// The visible width of a rim outside its shape. Strokes use twice this value because a pen is
// centred on the path and the fill painted afterwards covers the inner half.
constexpr double kOutline = 8;
// The bust below every head: shoulders cut off by the badge, and the collar where the neck meets
// them.
constexpr QRectF kShoulders{kCentre - 196, 404, 392, 160};
constexpr QPointF kCollar{kCentre, 418};

// The features' positions, worked out once from the traits.
struct HeadLayout {
    double halfWidth;
    double halfHeight;
    double centreY;

    // Converts fractions of the head into picture coordinates: (0, -1) is the crown, (0, 1) the
    // chin and an across of 1 or -1 the side. With a half width of 100, an across of 0.5 lies 50
    // to the right of the centre. Values beyond 1 are allowed and fall outside the head.
    QPointF at(double acrossFraction, double downFraction) const {
        return {kCentre + acrossFraction * halfWidth, centreY + downFraction * halfHeight};
    }
};

QPainterPath headShape(const PortraitTraits& traits, const HeadLayout& head) {
    const double widest = traits.widestAt;
    const double chin = traits.chinWidth;
    // Listed from the crown down to the jaw. A chinWidth of 0.5 puts the jaw at 0.45 + 0.3 = 0.75
    // of the half width and the point beside the chin at 0.275, so a single trait narrows both.
    const std::vector<QPointF> rightSide{head.at(0.55, -0.86), head.at(1.0, widest),
                                         head.at(0.45 + chin * 0.6, 0.5),
                                         head.at(chin * 0.55, 0.9)};
    std::vector<QPointF> loop{head.at(0, -1)};
    loop.insert(loop.end(), rightSide.begin(), rightSide.end());
    loop.push_back(head.at(0, 1));
    // The left side is the right side walked backwards, from chin to crown. In forward order the
    // loop would jump from the chin to the crown and cross itself.
    for (auto point = rightSide.rbegin(); point != rightSide.rend(); ++point) {
        loop.emplace_back(2 * kCentre - point->x(), point->y());
    }
    Silhouette shape;
    shape.add(smoothLoop(loop));
    // Each lobe reaches from -0.08 to 0.92 of the half width, so the two overlap at the middle and
    // leave no notch between them.
    if (traits.brainLobes) {
        shape.addMirrored(circle(head.at(0.42, -0.62), head.halfWidth * 0.5), kCentre);
    }
    // At 0.9 the root lies inside the head's widest point, which hides the base of the ear in the
    // silhouette. The tips below are offsets in pixels and do not scale with the head.
    const QPointF earRoot = head.at(0.9, widest + 0.12);
    switch (traits.ears) {
        case Ears::None:
            break;
        case Ears::Fins:
            shape.addMirrored(spike(earRoot, 26, earRoot + QPointF(62, -48), -10), kCentre);
            break;
        case Ears::Points:
            shape.addMirrored(spike(earRoot, 20, earRoot + QPointF(40, -80), -12), kCentre);
            break;
        case Ears::Frills:
            // The three frills fan out: the roots move down by 22 each time, while the tip offsets
            // go from (44, -20) through (36, -4) to (28, 12), turning from upwards to downwards
            // and getting shorter.
            for (int i = 0; i < 3; ++i) {
                const QPointF root = earRoot + QPointF(-4.0 * i, 22.0 * i - 10);
                shape.addMirrored(spike(root, 10, root + QPointF(44 - 8 * i, -20 + 16 * i), -4),
                                  kCentre);
            }
            break;
    }
    return shape.path();
}

// The neck starts at 0.6 of the head's half height, so the head painted later covers its upper
// end, and it widens from 0.3 to 0.42 of the half width at the collar.
QPainterPath shouldersShape(const HeadLayout& head) {
    Silhouette shape;
    shape.add(limb({{head.at(0, 0.6), head.halfWidth * 0.3}, {kCollar, head.halfWidth * 0.42}}))
        .add(ellipse(kShoulders.center(), kShoulders.width() / 2, kShoulders.height() / 2));
    return shape.path();
}

// Stalks with glowing bulbs, or curved horns, rising from the top of the head.
struct HeadGearShapes {
    QPainterPath stalks;
    QPainterPath bulbs;
};

HeadGearShapes headGearShapes(const PortraitTraits& traits, const HeadLayout& head) {
    HeadGearShapes gear;
    if (traits.headGear == HeadGear::None) return gear;
    const int count = traits.headGearCount;
    for (int i = 0; i < count; ++i) {
        // Spread symmetrically: -1..1 across the crown, 0 for a single central one.
        const double across =
            count == 1 ? 0 : (2.0 * i / (count - 1) - 1) * (0.3 + 0.35 * traits.headGearSpread);
        // With three pieces and a spread of 1, across is -0.65, 0 and 0.65; a single piece takes
        // the fixed 0, which also avoids dividing by count - 1 = 0. The outer roots sit lower to
        // follow the curve of the crown, here at about -0.70 in place of -0.86.
        const QPointF root = head.at(across, -0.86 + std::abs(across) * 0.25);
        const QPointF tip = root + QPointF(across * 70 * traits.headGearSpread + across * 30,
                                           -traits.headGearLength);
        if (traits.headGear == HeadGear::Horns) {
            // The last argument changes sign with the side, so horns on the left and right curve
            // as mirror images. Horns add no bulbs, and that path stays empty.
            gear.stalks.addPath(spike(root, 14, tip, across >= 0 ? -14 : 14));
        } else {
            const QPointF bend = (root + tip) / 2 + QPointF(across * 24, 0);
            gear.stalks.addPath(limb({{root, 6}, {bend, 4.5}, {tip, 3.5}}));
            gear.bulbs.addPath(circle(tip, 12));
        }
    }
    return gear;
}

struct EyeShapes {
    QPainterPath whites;  // the eye shapes
    QPainterPath pupils;  // dark slits or pupils
    QPainterPath glints;  // small highlights
};

// Adds one eye to the shared paths, so that all eyes are painted together. The ringed style draws
// circles and ignores roundness and tilt for them; the glint still uses the height. Only the
// ringed and slit styles add a pupil.
void addEye(EyeShapes& eyes, const PortraitTraits& traits, QPointF centre, double size,
            double tilt) {
    const double height = size * traits.eyeRoundness;
    if (traits.eyeStyle == EyeStyle::Ringed) {
        eyes.whites.addPath(circle(centre, size));
        eyes.pupils.addPath(circle(centre, size * 0.42));
    } else {
        eyes.whites.addPath(lens(centre, size, height, tilt));
    }
    // The lens is turned by 90 degrees, so its first size, 0.9 of the eye's height, becomes the
    // vertical length and 0.12 of the eye's size the width.
    if (traits.eyeStyle == EyeStyle::Slit)
        eyes.pupils.addPath(lens(centre, height * 0.9, size * 0.12, 90));
    eyes.glints.addPath(
        ellipse(centre + QPointF(-size * 0.32, -height * 0.4), size * 0.16, size * 0.1, -20));
}

EyeShapes eyeShapes(const PortraitTraits& traits, const HeadLayout& head) {
    EyeShapes eyes;
    const double size = traits.eyeSize;
    const double down = traits.eyeHeight;
    const double spacing = traits.eyeSpacing;
    // Places two eyes at equal distances from the centre with opposite tilts, so the slant is
    // symmetrical.
    auto pair = [&](double across, double atDown, double eyeSize) {
        addEye(eyes, traits, head.at(across, atDown), eyeSize, -traits.eyeTilt);
        addEye(eyes, traits, head.at(-across, atDown), eyeSize, traits.eyeTilt);
    };
    switch (traits.eyeCount) {
        case 1:
            addEye(eyes, traits, head.at(0, down), size, 0);
            break;
        case 2:
            pair(spacing, down, size);
            break;
        case 3:
            pair(spacing, down + 0.06, size);
            addEye(eyes, traits, head.at(0, down - 0.42), size * 0.6, 0);
            break;
        // Handles every count other than 1 to 3 as four eyes: the main pair moves up by 0.06, and
        // a second pair at 55 percent of its size sits 0.32 below it and closer together.
        default:
            pair(spacing, down - 0.06, size);
            pair(spacing * 0.8, down + 0.26, size * 0.55);
            break;
    }
    return eyes;
}

QPainterPath mouthShape(const PortraitTraits& traits, const HeadLayout& head) {
    const double width = head.halfWidth * traits.chinWidth * 0.5 + 14;
    const QPointF middle = head.at(0, 0.66);
    switch (traits.mouth) {
        case Mouth::None:
            return {};
        case Mouth::Smile:
            return smoothStroke({middle + QPointF(-width, -6), middle + QPointF(0, 6),
                                 middle + QPointF(width, -6)});
        case Mouth::Line:
            return polyline({middle + QPointF(-width * 0.7, 0), middle + QPointF(width * 0.7, 0)});
        case Mouth::Small:
            return ellipse(middle, 8, 6);
        case Mouth::Fangs: {
            QPainterPath fangs =
                smoothStroke({middle + QPointF(-width, 0), middle, middle + QPointF(width, 0)});
            fangs.addPath(withMirror(
                spike(middle + QPointF(-width * 0.45, 0), 4, middle + QPointF(-width * 0.45, 14)),
                kCentre));
            return fangs;
        }
    }
    return {};
}

struct MarkingShapes {
    QPainterPath strokes;
    QPainterPath spots;
};

// Appends to what the paths already hold, because the caller runs it once for each of the two
// markings. Shapes may start beyond the head, such as the stripe at -1.05 or the temples at 1.02,
// since the caller clips them to the head.
void addMarking(MarkingShapes& marks, Marking marking, const PortraitTraits& traits,
                const HeadLayout& head) {
    switch (marking) {
        case Marking::None:
            break;
        case Marking::Chevrons:
            for (int i = 0; i < 3; ++i) {
                const double down = -0.78 + 0.12 * i;
                marks.strokes.addPath(polyline(
                    {head.at(-0.2, down - 0.08), head.at(0, down), head.at(0.2, down - 0.08)}));
            }
            break;
        case Marking::CheekDots:
            for (int i = 0; i < 3; ++i) {
                marks.spots.addPath(
                    withMirror(circle(head.at(0.5 + 0.1 * i, 0.32 + 0.05 * (i % 2)), 6), kCentre));
            }
            break;
        case Marking::CentreStripe:
            marks.spots.addPath(spike(head.at(0, -1.05), 16, head.at(0, traits.eyeHeight - 0.25)));
            break;
        case Marking::TempleStripes:
            for (int i = 0; i < 2; ++i) {
                const QPointF root = head.at(1.02, -0.5 + 0.2 * i);
                marks.spots.addPath(withMirror(
                    spike(root, 8, root + QPointF(-head.halfWidth * 0.45, 10), 6), kCentre));
            }
            break;
        case Marking::Freckles: {
            SeededRandom scatter(traits.frecklesSeed);
            for (int i = 0; i < 7; ++i) {
                const QPointF spot =
                    head.at(scatter.between(0.2, 0.75), scatter.between(-0.75, -0.2));
                marks.spots.addPath(withMirror(circle(spot, scatter.between(3, 7)), kCentre));
            }
            break;
        }
        case Marking::Ridges:
            for (int i = 0; i < 2; ++i) {
                const double across = 0.18 + 0.2 * i;
                marks.strokes.addPath(withMirror(
                    smoothStroke({head.at(across, -0.96 + 0.1 * i), head.at(across + 0.08, -0.7),
                                  head.at(across + 0.04, -0.45)}),
                    kCentre));
            }
            break;
    }
}

// The dark disc with its minute ring, and a haze of the alien's glow behind where the head goes.
void paintBadge(QPainter& painter, const PortraitTraits& traits, const HeadLayout& head) {
    QRadialGradient depth(kCentre, kCentre * 0.85, kBadgeRadius);
    depth.setColorAt(0, deep_green());
    depth.setColorAt(0.7, shadow_green());
    depth.setColorAt(1, void_black());
    painter.setBrush(depth);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(kCentre, kCentre), kBadgeRadius, kBadgeRadius);
    // The haze has to end at alpha 0, because a gradient continues its last colour beyond its
    // radius and would otherwise tint the rest of the disc.
    QRadialGradient haze(kCentre, head.centreY, head.halfWidth * 1.8);
    haze.setColorAt(0, withAlpha(traits.glow, 0.3));
    haze.setColorAt(0.5, withAlpha(traits.glow, 0.12));
    haze.setColorAt(1, withAlpha(traits.glow, 0));
    painter.fillPath(circle({kCentre, kCentre}, kBadgeRadius), haze);
    painter.setPen(roundPen(withAlpha(green(), 0.5), 3));
    // Sixty ticks, 6 degrees apart, all ending at radius 220. Every fifth starts at 206 and the
    // others at 214, so the long ones are 14 and the short ones 6.
    for (int tick = 0; tick < 60; ++tick) {
        const double angle = tick * 6 * std::numbers::pi / 180;
        const double inner = tick % 5 == 0 ? kBadgeRadius - 26 : kBadgeRadius - 18;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(QPointF(kCentre, kCentre) + direction * inner,
                         QPointF(kCentre, kCentre) + direction * (kBadgeRadius - 12));
    }
}

void paintBadgeRing(QPainter& painter, const QPainterPath& ring) {
    painter.strokePath(ring, roundPen(green(), 12));
    painter.strokePath(ring, roundPen(bright_green(), 4));
}

// A shape with a thick rim and a fill lit from the upper left.
void paintLitShape(QPainter& painter, const QPainterPath& shape, const PortraitTraits& traits,
                   QRectF lightBox) {
    // The rim goes first so that the fill can cover its inner half. Beyond the gradient's radius,
    // skinDark simply continues.
    painter.strokePath(shape, roundPen(traits.rim, 2 * kOutline));
    QRadialGradient light(
        lightBox.center() - QPointF(lightBox.width() * 0.2, lightBox.height() * 0.25),
        std::max(lightBox.width(), lightBox.height()) * 0.75);
    light.setColorAt(0, traits.skinLight);
    light.setColorAt(1, traits.skinDark);
    painter.fillPath(shape, light);
}

// Takes the picture and not a painter, because the glow is applied to the image itself. The caller
// must have ended its own painter, as Qt allows only one active painter on an image.
void paintEyes(QImage& picture, const EyeShapes& eyes, const PortraitTraits& traits) {
    const bool lit = traits.eyeStyle == EyeStyle::Neon || traits.eyeStyle == EyeStyle::Ringed ||
                     (traits.eyeStyle == EyeStyle::Slit && traits.darkSkin);
    if (lit) {
        paintGlow(picture, {}, 12, 1.0,
                  [&](QPainter& painter) { painter.fillPath(eyes.whites, traits.glow); });
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(eyes.whites, roundPen(traits.darkSkin ? void_black() : traits.skinDark, 6));
    if (lit) {
        // One gradient spans all the eyes together, so its white centre lies between them and a
        // pair is brightest at the inner corners.
        QRadialGradient iris(eyes.whites.boundingRect().center(),
                             eyes.whites.boundingRect().width() / 2);
        iris.setColorAt(0, hot_white());
        iris.setColorAt(1, traits.glow);
        painter.fillPath(eyes.whites,
                         traits.eyeStyle == EyeStyle::Ringed ? QBrush(traits.glow) : QBrush(iris));
        painter.fillPath(eyes.pupils, void_black());
    } else {
        painter.fillPath(eyes.whites, void_black());
        painter.fillPath(eyes.pupils, withAlpha(bright_green(), 0.85));
    }
    painter.fillPath(eyes.glints, withAlpha(hot_white(), 0.9));
}

}  // namespace

QImage paintPortrait(int number) {
    // The unsigned arithmetic wraps without error and spreads neighbouring numbers: 0 gives the
    // seed 97 and 1 gives 2654435858. Changing either constant changes every portrait.
    SeededRandom random(static_cast<std::uint32_t>(number) * 2654435761u + 97u);
    const PortraitTraits traits = rollPortraitTraits(random);
    const HeadLayout head{traits.headHalfWidth, traits.headHalfHeight, traits.headCentreY};
    const QPainterPath ring = circle({kCentre, kCentre}, kBadgeRadius);
    const QPainterPath inside = circle({kCentre, kCentre}, kBadgeRadius - 4);
    const QPainterPath shoulders = shouldersShape(head);
    const HeadGearShapes gear = headGearShapes(traits, head);
    const QPainterPath stalks = Silhouette().add(gear.stalks).path();
    const QPainterPath headPath = headShape(traits, head);

    QImage picture = transparentCanvas({kPortraitSize, kPortraitSize});
    {
        // The block ends this painter before paintGlow() works on the same picture.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBadge(painter, traits, head);
    }
    // One glow layer for every rim: they share a softness, so they share a blur.
    paintGlow(picture, {}, 10, 0.9, [&](QPainter& painter) {
        painter.strokePath(ring, roundPen(bright_green(), 6));
        // Set after the ring's stroke, so the ring's glow may spill outside the badge while that
        // of the bust stays within it.
        painter.setClipPath(inside);
        for (const QPainterPath* shape : {&shoulders, &stalks, &headPath}) {
            painter.strokePath(*shape, roundPen(traits.glow, 2 * kOutline));
        }
        painter.fillPath(gear.bulbs, traits.glow);
    });

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(inside);
    paintLitShape(painter, shoulders, traits, kShoulders);
    painter.strokePath(ellipse(kCollar, head.halfWidth * 0.46, 12), roundPen(traits.rim, 5));
    if (!stalks.isEmpty()) {
        paintLitShape(painter, stalks, traits, stalks.boundingRect());
        painter.strokePath(gear.bulbs, roundPen(traits.rim, 5));
        painter.fillPath(gear.bulbs, mint());
    }
    paintLitShape(painter, headPath, traits, headPath.boundingRect());

    MarkingShapes marks;
    addMarking(marks, traits.marking, traits, head);
    addMarking(marks, traits.secondMarking, traits, head);
    // Replaces the badge's clip, so markings are cut off at the head's edge. Clipping is switched
    // off again before the mouth and nostrils are drawn.
    painter.setClipPath(headPath);
    const QColor markInk =
        traits.darkSkin ? withAlpha(traits.glow, 0.7) : withAlpha(traits.skinDark, 0.9);
    painter.fillPath(marks.spots, markInk);
    painter.strokePath(marks.strokes, roundPen(markInk, 6));
    painter.setClipping(false);
    const QColor featureInk = traits.darkSkin ? traits.rim : void_black();
    const QPainterPath mouth = mouthShape(traits, head);
    painter.strokePath(mouth, roundPen(featureInk, 6));
    if (traits.mouth == Mouth::Small) painter.fillPath(mouth, void_black());
    if (traits.nostrils)
        painter.fillPath(withMirror(ellipse(head.at(0.07, 0.42), 4, 6, 20), kCentre), featureInk);
    painter.end();

    paintEyes(picture, eyeShapes(traits, head), traits);
    // begin() resets the painter's state, so antialiasing has to be set again. The ring comes
    // last: its stroke covers radii 226 to 238 and hides the edge at 228 where the bust was
    // clipped.
    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBadgeRing(painter, ring);
    return picture;
}

}  // namespace artgen
