/*
 * Builds the geometry of the alien figures in a frame 280 wide and lists the builders in one
 * table. Each builder gathers overlapping parts in a Silhouette for the body, then fills the
 * lines, marks and lights of a FigureGeometry with coordinates that sit on those same parts, so
 * moving a part means moving the details placed on it. The builders take no input and share no
 * mutable state. kFigures pairs each builder with the catalogue name at the same index at compile
 * time, and alienFigures() hands that table out without running a builder.
 */
#include "alien_figures.h"

#include <array>

#include "shape_kit.h"
#include "zephron_asset_catalogue.h"

namespace artgen {
namespace {

// Half of kFigureFrame's width of 280, so a point mirrored about it lands at 280 - x: 84 becomes
// 196. Several builders also write both sides out by hand to the same sum, and those coordinates
// do not follow a change made here.
constexpr double kAxis = 140;  // the frame's vertical centre line

// Appends the parts as separate subpaths and does not unite them. The result has QPainterPath's
// default odd-even fill rule whatever rule the parts carry, which matters for marks and lights
// because they are filled; the order of the parts does not matter.
QPainterPath joined(std::initializer_list<QPainterPath> parts) {
    QPainterPath all;
    for (const QPainterPath& part : parts) all.addPath(part);
    return all;
}

// A fiery brawler: a head of flame, a cracked magma body, one fist raised with a fireball.
FigureGeometry heatBlast() {
    // Held in a variable because it is used twice, as a part of the body and as a contour among
    // the lines. Both uses must come from the same path, or the drawn edge would drift off the
    // arm.
    const QPainterPath loweredArm = limb({{{98, 152}, 19}, {{66, 198}, 15}, {{58, 238}, 13}});
    Silhouette body;
    // Parts are placed to overlap so that no gap opens at a joint: the lowered arm ends at y 238
    // and its fist, centred at 252 with radius 18, reaches up to 234. The two arms are written
    // separately because their poses differ, while legs and feet go through addMirrored. The feet
    // end at 290 + 10 = 300, the ground level the header gives for the figures.
    body.add(ellipse({140, 94}, 36, 40))
        .add(spike({140, 70}, 26, {148, 10}, 10))
        .add(spike({118, 76}, 18, {94, 30}, -8))
        .add(spike({162, 76}, 18, {190, 34}, 8))
        .add(spike({128, 64}, 14, {114, 22}, -4))
        .add(limb({{{140, 122}, 14}, {{140, 142}, 16}}))
        .add(roundedPolygon({{88, 138}, {192, 138}, {200, 160}, {174, 228}, {106, 228}, {80, 160}},
                            14))
        .add(spike({92, 146}, 11, {78, 112}, -6))
        .add(spike({80, 156}, 8, {62, 132}, -4))
        .add(loweredArm)
        .add(circle({56, 252}, 18))
        .add(limb({{{182, 152}, 19}, {{224, 132}, 15}, {{234, 96}, 13}}))
        .add(circle({236, 82}, 17))
        .add(circle({238, 50}, 15))
        .add(spike({238, 44}, 12, {244, 12}, 4))
        .add(spike({230, 48}, 8, {222, 24}, -3))
        .addMirrored(limb({{{120, 222}, 21}, {{110, 260}, 16}, {{106, 282}, 13}}), kAxis)
        .addMirrored(ellipse({100, 290}, 25, 10), kAxis);
    // The braces fill body, lines, marks and lights by position. The last three start empty and
    // are assigned below, so the order of the struct's members matters here.
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The strokes follow the body by coordinates alone. The third polyline links the first two
    // cracks, running from a corner of one, (130, 168), to a corner of the other, (150, 172). The
    // contour adds the arm's own edge, which the merged silhouette does not show where arm and
    // torso overlap.
    figure.lines = joined({
        polyline({{118, 150}, {130, 168}, {122, 186}, {138, 206}}),
        polyline({{162, 148}, {150, 172}, {164, 194}, {156, 214}}),
        polyline({{130, 168}, {150, 172}}),
        polyline({{74, 180}, {70, 196}, {60, 206}}),
        polyline({{206, 148}, {214, 134}, {228, 128}}),
        polyline({{112, 244}, {116, 260}, {108, 272}}),
        polyline({{168, 244}, {164, 260}, {172, 272}}),
        smoothStroke({{124, 114}, {140, 120}, {156, 114}}),
        contour(loweredArm),
    });
    figure.marks = joined({spike({140, 196}, 10, {140, 168}, 0)});
    // The eyes sit 15 to either side of the centre line, at 125 and 155, with tilts of opposite
    // sign because a mirrored slant runs the other way. The circle belongs to the fireball at
    // (238, 50) and has to move with it.
    figure.lights =
        joined({lens({125, 94}, 11, 5, 18), lens({155, 94}, 11, 5, -18), circle({238, 52}, 7)});
    return figure;
}

// A blob of living tech: no legs, one lens of an eye, circuitry running through its body.
FigureGeometry upgrade() {
    Silhouette body;
    // The loop runs clockwise from the top and closes itself, so the first point is not repeated.
    // Its points come in pairs about the centre line, such as 188 and 92, and moving one alone
    // makes the body lopsided. The three circles at the foot all end at y 300, for example 292 + 8
    // and 294 + 6.
    body.add(smoothLoop({{140, 30},
                         {188, 42},
                         {214, 92},
                         {222, 160},
                         {236, 220},
                         {246, 268},
                         {226, 290},
                         {182, 292},
                         {140, 288},
                         {98, 292},
                         {54, 290},
                         {34, 266},
                         {44, 220},
                         {58, 160},
                         {66, 92},
                         {92, 42}}))
        .add(limb({{{64, 168}, 22}, {{32, 198}, 14}, {{26, 232}, 15}}))
        .add(limb({{{216, 160}, 22}, {{246, 128}, 14}, {{250, 94}, 15}}))
        .add(circle({140, 292}, 8))
        .add(circle({100, 294}, 6))
        .add(circle({182, 294}, 6));
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The two circles ring the eye, and the circuit starts exactly on the outer one: 104 + 32 =
    // 136. Two of the traces branch from the trunk at (140, 166), so that point appears in three
    // polylines and must change in all of them.
    figure.lines = joined({
        circle({140, 104}, 32),
        circle({140, 104}, 22),
        polyline({{140, 136}, {140, 166}, {110, 196}, {110, 248}}),
        polyline({{140, 166}, {172, 198}, {172, 236}}),
        polyline({{140, 166}, {140, 270}}),
        polyline({{86, 136}, {100, 150}, {100, 190}}),
        polyline({{196, 128}, {182, 142}, {182, 170}, {206, 194}, {206, 250}}),
        polyline({{70, 210}, {84, 224}, {84, 270}}),
        smoothStroke({{60, 150}, {100, 156}, {140, 158}, {180, 156}, {220, 150}}),
    });
    // Each pad closes one trace and is centred 4 below its end: the trace that stops at (110, 248)
    // has its pad at (110, 252). With radii of 5 and 6 the pads still cover the ends of the
    // traces.
    figure.marks = joined({circle({110, 252}, 6), circle({172, 240}, 6), circle({140, 274}, 6),
                           circle({100, 194}, 5), circle({206, 254}, 5), circle({84, 274}, 5)});
    // Shares its centre with the two eye rings in the lines. Its radius of 13 leaves a gap of 9 to
    // the inner ring of 22.
    figure.lights = joined({circle({140, 104}, 13)});
    return figure;
}

// A hooded phantom drifting on a tattered tail, with long clawed arms and one great eye.
FigureGeometry ghostFreak() {
    Silhouette body;
    // The lower edge of the cloak alternates between tips at y 298, 296 and 292 and notches at 262
    // and 258, which makes the tatters. Neither arm is mirrored, since one hangs and the other is
    // raised. The claws of a hand start from almost the same point and fan out by their tips, at x
    // 12, 28 and 46 on the left.
    body.add(ellipse({140, 74}, 46, 50, 6))
        .add(spike({146, 34}, 26, {162, 8}, 6))
        .add(roundedPolygon({{92, 104},
                             {188, 104},
                             {208, 188},
                             {200, 246},
                             {190, 298},
                             {166, 262},
                             {146, 296},
                             {128, 258},
                             {102, 292},
                             {92, 244},
                             {74, 188}},
                            8))
        .add(limb({{{96, 128}, 12}, {{50, 160}, 8}, {{30, 204}, 7}}))
        .add(spike({30, 202}, 6, {12, 238}, -4))
        .add(spike({30, 204}, 6, {28, 246}, 0))
        .add(spike({32, 202}, 6, {46, 238}, 4))
        .add(limb({{{184, 128}, 12}, {{226, 112}, 8}, {{250, 78}, 7}}))
        .add(spike({250, 80}, 6, {254, 40}, -4))
        .add(spike({250, 80}, 6, {268, 50}, 0))
        .add(spike({248, 78}, 6, {234, 44}, 4));
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The zigzag is the mouth: its points step 6 to the right each time and alternate between y
    // 100 and 108. The three long curves are folds that cross the cloak from side to side.
    figure.lines = joined({
        smoothStroke({{98, 150}, {140, 162}, {184, 146}}),
        smoothStroke({{96, 196}, {140, 210}, {190, 194}}),
        smoothStroke({{104, 240}, {146, 254}, {184, 240}}),
        polyline({{118, 100},
                  {124, 108},
                  {130, 100},
                  {136, 108},
                  {142, 100},
                  {148, 108},
                  {154, 100},
                  {160, 108}}),
        smoothStroke({{104, 56}, {118, 40}, {140, 32}}),
    });
    // The socket of the eye, set 10 to the right of the centre line. It must keep the same centre
    // and tilt as the lens in the lights, which is smaller by 9 across and 10 down and so leaves a
    // rim of marking around the shine.
    figure.marks = joined({ellipse({150, 72}, 26, 20, -12)});
    figure.lights = joined({lens({150, 72}, 17, 10, -12)});
    return figure;
}

// A four-armed brute: a tiny head on a huge chest, the upper pair of fists flexed high.
FigureGeometry fourArms() {
    // Both lower arms are mirrored into one path up front, so that the silhouette and the contour
    // in the lines use the same shape. They start at (84, 170), inside the chest, where the merged
    // silhouette shows no edge of theirs.
    const QPainterPath lowerArms =
        withMirror(limb({{{84, 170}, 21}, {{56, 196}, 16}, {{52, 232}, 17}}), kAxis);
    Silhouette body;
    // The upper arms rise from the shoulders and end at y 70, where fists centred at 58 with
    // radius 21 cover their ends. Apart from the head and the chest loop, the parts are
    // symmetrical through mirroring. The feet reach 287 + 13 = 300.
    body.add(ellipse({140, 64}, 28, 30))
        .add(smoothLoop({{140, 92},
                         {196, 96},
                         {226, 122},
                         {218, 164},
                         {190, 214},
                         {140, 228},
                         {90, 214},
                         {62, 164},
                         {54, 122},
                         {84, 96}}))
        .addMirrored(limb({{{76, 116}, 25}, {{46, 110}, 18}, {{44, 70}, 18}}), kAxis)
        .addMirrored(circle({44, 58}, 21), kAxis)
        .add(lowerArms)
        .addMirrored(circle({52, 244}, 20), kAxis)
        .addMirrored(limb({{{114, 218}, 27}, {{104, 262}, 22}}), kAxis)
        .addMirrored(ellipse({98, 287}, 32, 13), kAxis);
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The chest curves are written once per side and meet at (140, 146), just above the top of the
    // middle line at (140, 150). The two short mirrored curves lie on the fists, centred at (44,
    // 58) and (52, 244), so they have to move when a fist moves.
    figure.lines = joined({
        smoothStroke({{116, 50}, {140, 58}, {164, 50}}),
        smoothStroke({{130, 84}, {140, 86}, {150, 84}}),
        smoothStroke({{96, 128}, {118, 150}, {140, 146}}),
        smoothStroke({{184, 128}, {162, 150}, {140, 146}}),
        polyline({{140, 150}, {140, 196}}),
        polyline({{124, 170}, {156, 170}}),
        polyline({{126, 188}, {154, 188}}),
        smoothStroke({{90, 208}, {140, 220}, {190, 208}}),
        withMirror(smoothStroke({{36, 50}, {44, 44}, {54, 50}}), kAxis),
        withMirror(smoothStroke({{42, 236}, {52, 230}, {62, 236}}), kAxis),
        contour(lowerArms),
    });
    figure.marks = joined(
        {withMirror(roundedPolygon({{92, 112}, {118, 104}, {116, 116}, {98, 122}}, 3), kAxis)});
    // Two pairs of eyes, one above the other at y 62 and 73. The upper pair stands 11 from the
    // centre line and the smaller lower pair 12, again with tilts of opposite sign.
    figure.lights = joined({lens({129, 62}, 7, 4, 12), lens({151, 62}, 7, 4, -12),
                            lens({128, 73}, 5, 3, 12), lens({152, 73}, 5, 3, -12)});
    return figure;
}

// A walking crystal: faceted plates, a crown of spikes and shards on the shoulders.
FigureGeometry cromastone() {
    Silhouette body;
    // The corner value is 2 or 3 here, against 14 for the torso in heatBlast(), so the plates keep
    // hard edges. Neighbouring plates share or nearly share corners to avoid gaps: the upper arm
    // plate ends at (74, 196) and (54, 186), and the next one begins at (54, 184) and (76, 196).
    body.add(roundedPolygon({{140, 42}, {164, 58}, {164, 98}, {140, 116}, {116, 98}, {116, 58}}, 3))
        .add(roundedPolygon({{124, 56}, {116, 16}, {138, 46}}, 2))
        .add(roundedPolygon({{130, 48}, {142, 6}, {154, 48}}, 2))
        .add(roundedPolygon({{146, 46}, {168, 18}, {160, 60}}, 2))
        .add(roundedPolygon({{96, 114}, {184, 114}, {204, 140}, {170, 228}, {110, 228}, {76, 140}},
                            3))
        .addMirrored(roundedPolygon({{82, 124}, {62, 70}, {108, 116}}, 2), kAxis)
        .addMirrored(roundedPolygon({{78, 126}, {100, 140}, {74, 196}, {54, 186}}, 3), kAxis)
        .addMirrored(roundedPolygon({{54, 184}, {76, 196}, {62, 246}, {42, 240}}, 3), kAxis)
        .addMirrored(roundedPolygon({{38, 236}, {66, 244}, {60, 276}, {48, 282}, {34, 266}}, 3),
                     kAxis)
        .addMirrored(roundedPolygon({{110, 218}, {138, 222}, {132, 266}, {106, 264}}, 3), kAxis)
        .addMirrored(roundedPolygon({{104, 262}, {132, 264}, {130, 300}, {94, 300}}, 3), kAxis);
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The facets come from joining corners of the plates. All six corners of the torso, such as
    // (96, 114) and (204, 140), are linked to the one point (140, 168), so a moved corner has to
    // be changed here as well.
    figure.lines = joined({
        polyline({{116, 58}, {140, 74}, {164, 58}}),
        polyline({{140, 88}, {140, 116}}),
        polyline({{96, 114}, {140, 168}, {184, 114}}),
        polyline({{76, 140}, {140, 168}, {204, 140}}),
        polyline({{110, 228}, {140, 168}, {170, 228}}),
        withMirror(polyline({{66, 160}, {88, 134}}), kAxis),
        withMirror(polyline({{52, 216}, {70, 192}}), kAxis),
        withMirror(polyline({{106, 264}, {124, 240}, {132, 266}}), kAxis),
    });
    // A smaller copy of the shoulder shard, with each corner pulled inwards: the shard's tip at
    // (62, 70) becomes (70, 80). That leaves an unmarked border around it.
    figure.marks =
        joined({withMirror(roundedPolygon({{84, 118}, {70, 80}, {100, 112}}, 1), kAxis)});
    // The second diamond is centred on (140, 168), where the torso's facet lines meet. The first
    // ends at (140, 88), where the short line down to the chin begins.
    figure.lights = joined({roundedPolygon({{122, 80}, {140, 72}, {158, 80}, {140, 88}}, 1),
                            roundedPolygon({{140, 150}, {154, 168}, {140, 186}, {126, 168}}, 1)});
    return figure;
}

// A tiger-like fighter in a guard stance: tufted cheeks, elbow spikes, a striped hide, a tail.
FigureGeometry rath() {
    // One path for both arms, needed for the body and again for the contour in the lines, as in
    // fourArms().
    const QPainterPath arm =
        withMirror(limb({{{88, 128}, 22}, {{58, 176}, 17}, {{48, 212}, 14}}), kAxis);
    Silhouette body;
    // Nearly everything is mirrored or centred. The exception is the tail, added last with a plain
    // add() because it leaves the hip on the right side only, curving from (178, 208) up to (256,
    // 216).
    body.add(ellipse({140, 76}, 34, 34))
        .addMirrored(spike({118, 54}, 13, {104, 18}, -4), kAxis)
        .addMirrored(spike({112, 82}, 11, {90, 86}, 3), kAxis)
        .addMirrored(spike({114, 94}, 9, {94, 106}, 3), kAxis)
        .add(ellipse({140, 98}, 20, 15))
        .add(smoothLoop({{100, 112},
                         {180, 112},
                         {206, 132},
                         {196, 172},
                         {176, 214},
                         {104, 214},
                         {84, 172},
                         {74, 132}}))
        .add(arm)
        .addMirrored(circle({46, 226}, 17), kAxis)
        .addMirrored(spike({40, 236}, 6, {28, 260}, -3), kAxis)
        .addMirrored(spike({46, 240}, 6, {42, 264}, -1), kAxis)
        .addMirrored(spike({54, 238}, 6, {58, 262}, 2), kAxis)
        .addMirrored(spike({48, 196}, 8, {22, 178}, 3), kAxis)
        .addMirrored(limb({{{116, 206}, 23}, {{92, 246}, 18}, {{86, 280}, 13}}), kAxis)
        .addMirrored(ellipse({80, 289}, 25, 10), kAxis)
        .add(limb({{{178, 208}, 10}, {{214, 242}, 8}, {{242, 240}, 6}, {{256, 216}, 5}}));
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The two chest curves are mirrored by hand, 104 with 176 and 122 with 158, and meet at (140,
    // 148). The contour draws the arms' edges over the torso.
    figure.lines = joined({
        smoothStroke({{126, 106}, {140, 112}, {154, 106}}),
        polyline({{132, 94}, {140, 100}, {148, 94}}),
        withMirror(polyline({{130, 106}, {132, 114}}), kAxis),
        polyline({{140, 130}, {140, 196}}),
        smoothStroke({{104, 140}, {122, 152}, {140, 148}}),
        smoothStroke({{176, 140}, {158, 152}, {140, 148}}),
        contour(arm),
    });
    // Three stripes are left unmirrored. The one on the forehead lies on the centre line, so a
    // mirrored copy would fall on top of it; the last two lie on the tail, which has no
    // counterpart on the left, and a mirrored copy would float beside the leg.
    figure.marks = joined({
        spike({140, 44}, 6, {140, 62}),
        withMirror(spike({126, 46}, 4, {130, 60}), kAxis),
        withMirror(spike({80, 146}, 6, {104, 154}, 2), kAxis),
        withMirror(spike({84, 172}, 6, {108, 178}, 2), kAxis),
        withMirror(spike({92, 198}, 5, {112, 198}, 2), kAxis),
        withMirror(spike({84, 146}, 5, {66, 146}, 2), kAxis),
        withMirror(spike({100, 232}, 5, {116, 236}, 2), kAxis),
        withMirror(spike({92, 262}, 5, {106, 266}, 2), kAxis),
        spike({212, 246}, 4, {218, 234}),
        spike({244, 246}, 4, {240, 234}),
    });
    figure.lights = joined({lens({126, 72}, 9, 5, 16), lens({154, 72}, 9, 5, -16)});
    return figure;
}

// A deep-sea hunter: a lantern on a stalk, a jaw of teeth, finned arms and a fish tail.
FigureGeometry ripjaws() {
    Silhouette body;
    // The head and the torso are separate loops that overlap between y 130 and 134. The stalk runs
    // from the brow to (82, 22), and the lantern at (78, 30) with radius 9 takes in its end. The
    // arms are unmirrored, and each carries its own fin and three claws. The tail bends to the
    // right and ends in two fins, the lower one reaching y 300.
    body.add(smoothLoop({{140, 34},
                         {180, 46},
                         {198, 80},
                         {194, 112},
                         {170, 134},
                         {110, 134},
                         {86, 112},
                         {82, 80},
                         {100, 46}}))
        .add(ellipse({140, 120}, 46, 22))
        .addMirrored(spike({94, 74}, 14, {56, 56}, 4), kAxis)
        .add(spike({150, 40}, 18, {170, 10}, 4))
        .add(limb({{{122, 44}, 5}, {{102, 18}, 4}, {{82, 22}, 3}}))
        .add(circle({78, 30}, 9))
        .add(smoothLoop({{108, 130},
                         {172, 130},
                         {190, 162},
                         {178, 208},
                         {152, 236},
                         {128, 236},
                         {102, 208},
                         {90, 162}}))
        .add(limb({{{100, 148}, 15}, {{64, 178}, 12}, {{50, 214}, 11}}))
        .add(spike({62, 182}, 10, {34, 164}, 4))
        .add(spike({50, 218}, 5, {34, 244}, -2))
        .add(spike({50, 218}, 5, {50, 250}, 0))
        .add(spike({52, 216}, 5, {64, 244}, 2))
        .add(limb({{{180, 148}, 15}, {{214, 170}, 12}, {{230, 140}, 11}}))
        .add(spike({214, 168}, 10, {242, 190}, -4))
        .add(spike({230, 136}, 5, {222, 108}, 2))
        .add(spike({230, 136}, 5, {238, 106}, 0))
        .add(spike({232, 138}, 5, {252, 116}, -2))
        .add(limb({{{140, 226}, 26}, {{150, 260}, 18}, {{180, 282}, 12}, {{206, 280}, 8}}))
        .add(spike({204, 280}, 11, {244, 252}, 6))
        .add(spike({204, 282}, 11, {240, 300}, -6));
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The teeth step 8 to the right and alternate between y 114 and 126. They run from 100 to 180,
    // so they are centred on the line at 140. The last two polylines run along the tail fins and
    // start at the same points as those fins, (204, 280) and (204, 282).
    figure.lines = joined({
        polyline({{100, 114},
                  {108, 126},
                  {116, 114},
                  {124, 126},
                  {132, 114},
                  {140, 126},
                  {148, 114},
                  {156, 126},
                  {164, 114},
                  {172, 126},
                  {180, 114}}),
        withMirror(smoothStroke({{104, 144}, {112, 154}, {110, 166}}), kAxis),
        withMirror(smoothStroke({{96, 150}, {104, 162}, {100, 174}}), kAxis),
        smoothStroke({{120, 190}, {130, 198}, {140, 190}, {150, 198}, {160, 190}}),
        smoothStroke({{126, 212}, {134, 220}, {140, 212}, {146, 220}, {154, 212}}),
        withMirror(polyline({{92, 72}, {70, 62}}), kAxis),
        polyline({{204, 280}, {236, 258}}),
        polyline({{204, 282}, {232, 294}}),
    });
    figure.marks = joined({withMirror(circle({116, 80}, 14), kAxis)});
    // Both kinds of light sit inside a larger shape with the same centre: an eye of 8 in a marking
    // of 14, and a flame of 6 in the lantern's 9. Moving the lantern in the body means moving it
    // here too.
    figure.lights = joined({withMirror(circle({116, 80}, 8), kAxis), circle({78, 30}, 6)});
    return figure;
}

// A creature of living mud: a lumpy mound with drooping arms, drips and bubbles.
FigureGeometry wildmud() {
    Silhouette body;
    // The outline itself is exactly symmetrical, for instance 212 with 68 at y 150. The unevenness
    // comes from the parts added after it: three bumps of different size on the head, arms that
    // hang differently and a drip below each. The puddle at the base spans x 24 to 256 and ends at
    // y 300.
    body.add(smoothLoop({{140, 40},  {174, 46},  {192, 74},  {196, 112}, {212, 150},
                         {226, 200}, {234, 250}, {246, 278}, {220, 290}, {180, 288},
                         {140, 292}, {100, 288}, {60, 290},  {34, 278},  {46, 250},
                         {54, 200},  {68, 150},  {84, 112},  {88, 74},   {106, 46}}))
        .add(circle({116, 44}, 13))
        .add(circle({162, 38}, 11))
        .add(circle({140, 34}, 9))
        .add(limb({{{82, 150}, 20}, {{50, 188}, 16}, {{44, 228}, 14}}))
        .add(limb({{{44, 236}, 8}, {{44, 256}, 5}}))
        .add(circle({44, 272}, 6))
        .add(limb({{{198, 150}, 20}, {{230, 176}, 16}, {{240, 214}, 14}}))
        .add(limb({{{240, 220}, 8}, {{242, 242}, 5}}))
        .add(ellipse({140, 291}, 116, 9));
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The circles at the end are strokes and not fills, so the bubbles appear as rings. They lie
    // well inside the mound, clear of its edge.
    figure.lines = joined({
        smoothStroke({{104, 128}, {120, 138}, {140, 130}, {158, 140}, {176, 128}}),
        smoothStroke({{98, 60}, {100, 78}}),
        smoothStroke({{184, 70}, {182, 92}}),
        smoothStroke({{80, 200}, {84, 230}, {80, 250}}),
        smoothStroke({{196, 210}, {200, 240}}),
        smoothStroke({{120, 172}, {140, 166}, {160, 174}}),
        circle({102, 206}, 8),
        circle({170, 232}, 6),
        circle({132, 256}, 5),
        circle({182, 186}, 4),
    });
    // The eyes differ in size on purpose of the drawing, 16 and 13, and the lights below use the
    // same centres with radii of 10 and 7. Both eyes therefore keep a border of 6.
    figure.marks = joined({circle({122, 92}, 16), circle({160, 86}, 13)});
    figure.lights = joined({circle({122, 92}, 10), circle({160, 86}, 7)});
    return figure;
}

// A sprinter in full stride: a swept helmet with a visor and a tail streaming behind.
FigureGeometry xrate() {
    Silhouette body;
    // Nothing in this figure is mirrored, because the running pose is different on each side:
    // every arm, leg and foot has its own coordinates. The helmet lies to the right of the centre
    // line and the torso slants down to the left, which gives the lean.
    body.add(smoothLoop(
                 {{170, 40}, {206, 46}, {224, 72}, {216, 98}, {186, 108}, {160, 98}, {150, 70}}))
        .add(spike({160, 62}, 12, {118, 40}, 6))
        .add(spike({158, 80}, 9, {120, 72}, 2))
        .add(roundedPolygon({{156, 94}, {198, 104}, {180, 182}, {136, 198}, {118, 176}, {138, 112}},
                            12))
        .add(limb({{{182, 120}, 12}, {{214, 148}, 10}, {{236, 128}, 9}}))
        .add(limb({{{144, 120}, 12}, {{108, 140}, 10}, {{84, 126}, 9}}))
        .add(limb({{{152, 186}, 17}, {{190, 222}, 13}, {{198, 268}, 10}}))
        .add(ellipse({212, 280}, 22, 8, -8))
        .add(limb({{{132, 190}, 17}, {{102, 234}, 13}, {{70, 252}, 10}}))
        .add(ellipse({58, 260}, 18, 7, 20))
        .add(limb({{{124, 180}, 10}, {{84, 194}, 8}, {{50, 184}, 5}, {{26, 194}, 3}}));
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The fourth and fifth strokes run along the two thighs and shins, so they depend on the leg
    // limbs in the body. The second and third follow the slant of the torso.
    figure.lines = joined({
        smoothStroke({{164, 50}, {190, 52}, {214, 62}}),
        polyline({{168, 120}, {146, 176}}),
        polyline({{184, 118}, {162, 180}}),
        polyline({{170, 206}, {196, 234}}),
        polyline({{112, 214}, {90, 238}}),
        smoothStroke({{196, 96}, {204, 100}, {210, 96}}),
    });
    figure.marks = joined({roundedPolygon({{162, 58}, {222, 64}, {220, 88}, {158, 86}}, 8)});
    // The lit strip is the visor of the marks drawn in by 6 to 8 at each corner, for example (162,
    // 58) to (168, 66), which leaves a dark frame around it.
    figure.lights = joined({roundedPolygon({{168, 66}, {216, 70}, {214, 82}, {166, 80}}, 5)});
    return figure;
}

// A cosmic being: slender, horned, with a night sky for a body.
FigureGeometry alienX() {
    Silhouette body;
    // The torso loop is written with both sides in pairs, 186 with 94 and 168 with 112, while the
    // horns, arms, fingers and legs are mirrored. The feet end at 293 + 6 = 299.
    body.add(ellipse({140, 70}, 26, 32))
        .addMirrored(limb({{{124, 52}, 8}, {{106, 30}, 6}, {{102, 10}, 3}}), kAxis)
        .add(limb({{{140, 96}, 10}, {{140, 114}, 11}}))
        .add(smoothLoop({{104, 114},
                         {176, 114},
                         {186, 134},
                         {168, 196},
                         {162, 224},
                         {118, 224},
                         {112, 196},
                         {94, 134}}))
        .addMirrored(limb({{{102, 124}, 11}, {{70, 170}, 9}, {{48, 214}, 8}}), kAxis)
        .addMirrored(circle({44, 222}, 10), kAxis)
        .addMirrored(spike({40, 226}, 4, {28, 246}, -2), kAxis)
        .addMirrored(spike({44, 228}, 4, {42, 250}, 0), kAxis)
        .addMirrored(spike({48, 228}, 4, {56, 248}, 2), kAxis)
        .addMirrored(limb({{{124, 218}, 14}, {{116, 260}, 11}, {{112, 286}, 9}}), kAxis)
        .addMirrored(ellipse({106, 293}, 17, 6), kAxis);
    FigureGeometry figure{body.path(), {}, {}, {}};
    // The lines of the constellations. The first polyline repeats (128, 150) at its end because a
    // polyline does not close by itself here. Each corner and line end has a star in the lights or
    // a dot in the marks at the same coordinates.
    figure.lines = joined({
        polyline({{128, 150}, {150, 134}, {158, 176}, {122, 194}, {128, 150}}),
        polyline({{158, 176}, {176, 138}}),
        withMirror(polyline({{66, 174}, {84, 150}}), kAxis),
        withMirror(polyline({{116, 250}, {122, 232}}), kAxis),
    });
    // The faint stars. Those on the arms and legs are written out for both sides, 84 with 196 and
    // 116 with 164, to match the mirrored lines. The dot at (176, 138) stands alone at the end of
    // the line from (158, 176).
    figure.marks = joined({circle({176, 138}, 3), circle({84, 150}, 3), circle({196, 150}, 3),
                           circle({66, 174}, 2.5), circle({214, 174}, 2.5), circle({116, 250}, 3),
                           circle({164, 250}, 3), circle({122, 232}, 2), circle({158, 232}, 2)});
    // The eyes, one star on the forehead that belongs to no line, and the four bright stars at the
    // corners of the closed constellation.
    figure.lights =
        joined({lens({129, 68}, 8, 4, 10), lens({151, 68}, 8, 4, -10), star({140, 46}, 4, 7, 2),
                star({128, 150}, 4, 9, 2.5), star({158, 176}, 4, 7, 2), star({150, 134}, 4, 5, 1.5),
                star({122, 194}, 4, 6, 2)});
    return figure;
}

// One drawing per alien of the catalogue, in its order; the catalogue names them.
constexpr std::array<FigureGeometry (*)(), zephron::assets::kAlienNames.size()> kDrawings{
    heatBlast, upgrade, ghostFreak, fourArms, cromastone, rath, ripjaws, wildmud, xrate, alienX,
};

// Filled in a lambda so that the loop can run at compile time and the table stays constant. The
// index is the only link between a name and its drawing, so reordering one list without the other
// would give figures the wrong names. kDrawings takes its size from the names, so a name added
// without a drawing would get a null function pointer and not a compile error.
constexpr auto kFigures = [] {
    std::array<AlienFigure, kDrawings.size()> figures{};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // The catalogue's names are literals, so their views end in a NUL.
        figures[i] = {zephron::assets::kAlienNames[i].data(), kDrawings[i]};
    }
    return figures;
}();

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run. Geometry
// is built anew on every call through an entry's function pointer.
std::span<const AlienFigure> alienFigures() { return kFigures; }

}  // namespace artgen
