#include "wiring/data_folder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace zephron {

QString dataFolderPath(const CommandLine& line) {
    switch (line.dataFolder) {
        case CommandLine::DataFolder::Given:
            return QDir::cleanPath(QDir::current().absoluteFilePath(line.givenFolder));
        case CommandLine::DataFolder::PerUser:
            return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        case CommandLine::DataFolder::Working:
            break;
    }
    return QDir::currentPath();
}

std::optional<QString> prepareDataFolder(const QString& folder) {
    // UTF-16 straight into the path: wide on Windows, never through a local code page.
    const std::filesystem::path path(folder.toStdU16String());
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    if (failure) {
        return QStringLiteral("The folder could not be made: %1")
            .arg(QString::fromLocal8Bit(failure.message()));
    }
    if (!std::filesystem::is_directory(path, failure)) {
        return QStringLiteral("It is not a folder.");
    }
    // Only writing tells: permissions, read-only media and access lists all answer here.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zephron-write-check-XXXXXX")));
    if (!probe.open()) {
        return QStringLiteral("Files cannot be written in it: %1").arg(probe.errorString());
    }
    return std::nullopt;
}

}  // namespace zephron
