// artgen: paints the application's pictures.
//   artgen OUTDIR               writes every picture under OUTDIR/assets/
//   artgen --sheet OUT.png DIR  lays out the pictures found in DIR on one review sheet

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "asset_catalogue.h"
#include "contact_sheet.h"

namespace {

int printUsage() {
    std::fputs("usage: artgen OUTDIR\n       artgen --sheet OUT.png DIR\n", stderr);
    return 2;
}

int writeSheet(int argc, char** argv) {
    // Labels need fonts, fonts need a GUI application; it never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString out = arguments.at(2);
    if (!artgen::contactSheet(arguments.at(3)).save(out)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

int writePictures(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString failure = artgen::writeAllPictures(QCoreApplication::arguments().at(1));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--sheet"))
        return writeSheet(argc, argv);
    if (argc == 2 && !QString::fromLocal8Bit(argv[1]).startsWith(QLatin1String("--")))
        return writePictures(argc, argv);
    return printUsage();
}
