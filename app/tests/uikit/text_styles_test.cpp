/*
 * Checks which font face a family and weight lead to, first as a number from faceWeight and then
 * as the face Qt loads for a textFont. The second check catches a bundled face that is missing or
 * registered under another name, which the number alone would not show.
 */
#include "text_styles.h"

#include <gtest/gtest.h>

#include <QRawFont>

namespace zephron {
namespace {

// For Amiko, 500 lies 100 from both 400 and 600 and takes 400, while 501 is nearer to 600. The
// Default family gets back the weight asked for.
TEST(FaceWeight, TakesTheNearestFaceAndTheLighterOnATie) {
    const struct {
        TextFamily family;
        int requested;
        int face;
    } cases[] = {
        {TextFamily::Amiko, 100, 400},   {TextFamily::Amiko, 400, 400},
        {TextFamily::Amiko, 500, 400},   {TextFamily::Amiko, 501, 600},
        {TextFamily::Amiko, 600, 600},   {TextFamily::Amiko, 650, 600},
        {TextFamily::Amiko, 651, 700},   {TextFamily::Amiko, 800, 700},
        {TextFamily::Amiko, 900, 700},   {TextFamily::KronaOne, 800, 400},
        {TextFamily::Default, 800, 800},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(faceWeight(c.family, c.requested), c.face) << int(c.family) << " " << c.requested;
    }
}

TEST(TextFont, DrawsWithTheBundledFaces) {
    // Amiko's 600 face carries no shared family name, so it registers as a family of its own.
    const struct {
        TextFamily family;
        int weight;
        const char* face;
        int faceWeight;
    } cases[] = {
        {TextFamily::Amiko, 500, "Amiko", 400},
        {TextFamily::Amiko, 600, "Amiko SemiBold", 600},
        {TextFamily::Amiko, 800, "Amiko", 700},
        {TextFamily::KronaOne, 700, "Krona One", 400},
    };
    for (const auto& c : cases) {
        // QRawFont gives the face the font resolves to, not the one requested.
        const QRawFont face = QRawFont::fromFont(textFont(c.family, 15, c.weight));
        EXPECT_EQ(face.familyName(), c.face) << c.weight;
        EXPECT_EQ(face.weight(), c.faceWeight) << c.face << " " << c.weight;
    }
}

TEST(TextFont, SizesAreLogicalPixels) {
    const QFont font = textFont(TextFamily::KronaOne, 33);
    EXPECT_EQ(font.pixelSize(), 33);
    EXPECT_EQ(textFont(TextFamily::Default, 18, 600).weight(), QFont::DemiBold);
}

}  // namespace
}  // namespace zephron
