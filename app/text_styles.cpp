#include "text_styles.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdlib>

namespace zephron {
namespace {

struct Face {
    TextFamily family;
    int weight;
    const char* resource;
    // The family name the platform gives the face once registered. Faces without a shared
    // typographic family name (Amiko's 600) register under a name of their own.
    QString registeredFamily;
};

std::array<Face, 4>& faces() {
    static std::array<Face, 4> table = {{
        {TextFamily::KronaOne, 400, ":/assets/fonts/KronaOne-Regular.ttf", "Krona One"},
        {TextFamily::Amiko, 400, ":/assets/fonts/Amiko-Regular.ttf", "Amiko"},
        {TextFamily::Amiko, 600, ":/assets/fonts/Amiko-SemiBold.ttf", "Amiko SemiBold"},
        {TextFamily::Amiko, 700, ":/assets/fonts/Amiko-Bold.ttf", "Amiko"},
    }};
    return table;
}

const Face* nearestFace(TextFamily family, int weight) {
    const Face* best = nullptr;
    for (const Face& face : faces()) {
        if (face.family != family) continue;
        // Faces are listed lightest first, so a tie keeps the lighter one.
        if (!best || std::abs(face.weight - weight) < std::abs(best->weight - weight)) {
            best = &face;
        }
    }
    return best;
}

bool registerFaces() {
    bool allLoaded = true;
    for (Face& face : faces()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(face.resource));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            allLoaded = false;
            continue;
        }
        face.registeredFamily = families.first();
    }
    return allLoaded;
}

}  // namespace

bool loadFonts() {
    // A face registered twice would only be a duplicate.
    static const bool loaded = registerFaces();
    return loaded;
}

int faceWeight(TextFamily family, int weight) {
    const Face* face = nearestFace(family, weight);
    return face ? face->weight : weight;
}

QFont textFont(TextFamily family, int pixelSize, int weight) {
    QFont font;
    const Face* face = nearestFace(family, weight);
    if (face) font.setFamilies({face->registeredFamily});
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(face ? face->weight : weight));
    return font;
}

}  // namespace zephron
