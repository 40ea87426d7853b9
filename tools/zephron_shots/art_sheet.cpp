/*
 * Builds the artwork sheet in two steps: the pictures compiled into the program are copied to
 * disk, then a separate artgen process reads them from there. Either step ends the work with a
 * message on failure, and an empty text means success.
 */
#include "art_sheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace zephron::shots {
namespace {

constexpr int kSheetTimeoutMs = 120000;

QString copyResourcePictures(const QString& workDir) {
    const QString target = QDir(workDir).filePath(QStringLiteral("assets"));
    if (!QDir().mkpath(target)) return QStringLiteral("cannot create ") + target;
    // Only files directly in :/assets are listed, as the iterator is not told to enter subfolders.
    QDirIterator pictures(QStringLiteral(":/assets"),
                          {QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
    while (pictures.hasNext()) {
        const QString source = pictures.next();
        const QString copy = QDir(target).filePath(QFileInfo(source).fileName());
        // QFile::copy does not overwrite, so a picture already in the target folder ends the copy
        // with a failure.
        if (!QFile::copy(source, copy)) return QStringLiteral("cannot write ") + copy;
    }
    return {};
}

}  // namespace

QString writeArtSheet(const QString& workDir, const QString& outFile) {
    if (QString failure = copyResourcePictures(workDir); !failure.isEmpty()) return failure;
    const QString artgen =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artgen"));
    QProcess sheet;
    sheet.setProcessChannelMode(QProcess::ForwardedChannels);
    sheet.start(artgen, {QStringLiteral("--sheet"), outFile, workDir});
    // False both when artgen could not start and when it ran past the two minutes; errorString()
    // tells which.
    if (!sheet.waitForFinished(kSheetTimeoutMs))
        return QStringLiteral("artgen did not run: ") + sheet.errorString();
    if (sheet.exitStatus() != QProcess::NormalExit || sheet.exitCode() != 0) {
        return QStringLiteral("artgen failed with status %1").arg(sheet.exitCode());
    }
    return {};
}

}  // namespace zephron::shots
