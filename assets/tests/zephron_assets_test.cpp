// The asset resource: every picture path the application can store or show resolves and
// decodes with the proportions its screen expects, and the fonts folder is carried whole.

#include "zephron_assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "zephron_asset_catalogue.h"

namespace {

// Every alien prefix the application can give a tag, as stored tags carry them: the catalogue
// may add aliens, but one it renamed or dropped would leave stored tags without pictures.
const QStringList kStoredAlienPrefixes{
    "assets/heat_blast", "assets/upgrade", "assets/ghost_freak", "assets/four_arms",
    "assets/cromastone", "assets/rath",    "assets/ripjaws",     "assets/wildmud",
    "assets/xrate",      "assets/alienx"};
constexpr int kStoredQuotePictureCount = 31;
constexpr int kQuotePictureCount = zephron::assets::kQuotePictureCount;

QStringList cataloguePrefixes() {
    QStringList prefixes;
    for (const std::string_view prefix : zephron::assets::kAlienPrefixes) {
        prefixes.append(QString::fromLatin1(prefix.data(), qsizetype(prefix.size())));
    }
    return prefixes;
}

const QStringList kAlienPrefixes = cataloguePrefixes();

// The indicator shows an alien in a 280 × 350 box and never reveals its lowest 45.
constexpr double kAlienBoxHeight = 350;
constexpr double kUnrevealedBottom = 45;

QImage loadAsset(const QString& assetPath) { return QImage(QStringLiteral(":/") + assetPath); }

bool hasVisiblePixel(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (std::any_of(line, line + argb.width(),
                        [](QRgb pixel) { return qAlpha(pixel) > 0 && (pixel & 0xFFFFFF) != 0; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

class AssetResourceTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { initZephronAssets(); }

    void catalogueKeepsEveryStoredName() {
        for (const QString& stored : kStoredAlienPrefixes) {
            QVERIFY2(kAlienPrefixes.contains(stored), qPrintable(stored));
        }
        QVERIFY(kQuotePictureCount >= kStoredQuotePictureCount);
    }

    void picturesDecodeWithTheirProportions_data() {
        QTest::addColumn<QString>("assetPath");
        QTest::addColumn<double>("widthOverHeight");
        for (const QString& prefix : kAlienPrefixes) {
            QTest::newRow(qPrintable(prefix + "_border"))
                << prefix + "_border.png" << 280.0 / 350.0;
            QTest::newRow(qPrintable(prefix + "_glow")) << prefix + "_glow.png" << 280.0 / 350.0;
        }
        for (int n = 0; n < kQuotePictureCount; ++n) {
            const QString path = QStringLiteral("assets/alien%1.png").arg(n);
            QTest::newRow(qPrintable(path)) << path << 1.0;
        }
        QTest::newRow("green glow") << QStringLiteral("assets/green_glow.png") << 350.0 / 400.0;
        QTest::newRow("watch side view")
            << QStringLiteral("assets/watch_side_view.png") << 180.0 / 60.0;
        QTest::newRow("back icon") << QStringLiteral("assets/back_icon.png") << 1.0;
        QTest::newRow("menu background")
            << QStringLiteral("assets/bg_image.jpg") << 1920.0 / 1080.0;
    }

    void picturesDecodeWithTheirProportions() {
        QFETCH(QString, assetPath);
        QFETCH(double, widthOverHeight);
        const QImage picture = loadAsset(assetPath);
        QVERIFY2(!picture.isNull(), qPrintable(assetPath + " does not resolve or decode"));
        QCOMPARE(picture.width() / static_cast<double>(picture.height()), widthOverHeight);
        QVERIFY2(hasVisiblePixel(picture), qPrintable(assetPath + " is blank"));
    }

    // The outline and the glowing picture of an alien are laid one over the other: the glow must
    // cover the outline everywhere and must not reach into the band the indicator never reveals.
    void alienPicturesLineUp_data() {
        QTest::addColumn<QString>("prefix");
        for (const QString& prefix : kAlienPrefixes) QTest::newRow(qPrintable(prefix)) << prefix;
    }

    void alienPicturesLineUp() {
        QFETCH(QString, prefix);
        const QImage outline =
            loadAsset(prefix + "_border.png").convertToFormat(QImage::Format_ARGB32);
        const QImage glow = loadAsset(prefix + "_glow.png").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(glow.size(), outline.size());
        int uncovered = 0;
        int outlinePixels = 0;
        int lowestSolidRow = -1;
        for (int y = 0; y < glow.height(); ++y) {
            for (int x = 0; x < glow.width(); ++x) {
                const int glowAlpha = qAlpha(glow.pixel(x, y));
                if (qAlpha(outline.pixel(x, y)) == 255) {
                    ++outlinePixels;
                    if (glowAlpha < 128) ++uncovered;
                }
                if (glowAlpha == 255) lowestSolidRow = y;
            }
        }
        QVERIFY(outlinePixels > 0);
        QVERIFY2(uncovered <= outlinePixels / 100,
                 qPrintable(QStringLiteral("%1 of %2 outline pixels lie outside the glow")
                                .arg(uncovered)
                                .arg(outlinePixels)));
        const double revealedRows = glow.height() * (1 - kUnrevealedBottom / kAlienBoxHeight);
        QVERIFY2(lowestSolidRow < revealedRows,
                 qPrintable(QStringLiteral("solid glow down to row %1 of %2")
                                .arg(lowestSolidRow)
                                .arg(glow.height())));
    }

    // A quote's picture is chosen by number; each number must give a face of its own.
    void quotePicturesAreAllDifferent() {
        std::vector<QImage> pictures;
        for (int n = 0; n < kQuotePictureCount; ++n)
            pictures.push_back(loadAsset(QStringLiteral("assets/alien%1.png").arg(n)));
        for (std::size_t a = 0; a < pictures.size(); ++a) {
            for (std::size_t b = a + 1; b < pictures.size(); ++b) {
                QVERIFY2(
                    pictures[a] != pictures[b],
                    qPrintable(QStringLiteral("alien%1 and alien%2 are the same").arg(a).arg(b)));
            }
        }
    }

    void everyFontFolderFileIsCarried() {
        const QFileInfoList sources =
            QDir(QStringLiteral(ZEPHRON_FONTS_SOURCE_DIR)).entryInfoList(QDir::Files);
        for (const QFileInfo& source : sources) {
            QFile carried(QStringLiteral(":/assets/fonts/") + source.fileName());
            QVERIFY2(carried.open(QIODevice::ReadOnly),
                     qPrintable(source.fileName() + " is not in the resource"));
            QCOMPARE(carried.size(), source.size());
        }
    }
};

QTEST_GUILESS_MAIN(AssetResourceTest)
#include "zephron_assets_test.moc"
