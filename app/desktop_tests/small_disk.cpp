#include "small_disk.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include "desktop.h"

namespace zephron::desktop {
namespace {

// The namespace's one process: it mounts the disk, says so, and holds the namespace until its
// input ends, which happens when this process closes it or dies.
const QString kHolder = QStringLiteral(
    R"(mount -t tmpfs -o size="$2"k zephron-small-disk "$1" && echo mounted && exec cat)");
// Enters the working folder as the namespace sees it, then becomes the program.
const QString kInFolder = QStringLiteral(R"(cd "$1" && shift && exec "$@")");

}  // namespace

SmallDisk::SmallDisk(const QString& folder, int kilobytes)
    : folder_(folder), holder_(std::make_unique<QProcess>()) {
    holder_->start(QStringLiteral("unshare"), {"--mount", "--propagation", "private", "sh", "-c",
                                               kHolder, "sh", folder, QString::number(kilobytes)});
    if (!holder_->waitForStarted(static_cast<int>(kPatience.count()))) {
        whyNotMounted_ = QStringLiteral("unshare could not be run: ") + holder_->errorString();
        return;
    }
    const QDeadlineTimer deadline(kPatience);
    while (!holder_->canReadLine() && holder_->state() == QProcess::Running &&
           !deadline.hasExpired()) {
        holder_->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    if (holder_->readLine().trimmed() == "mounted") return;
    whyNotMounted_ = QString::fromLocal8Bit(holder_->readAllStandardError()).trimmed();
    if (whyNotMounted_.isEmpty()) whyNotMounted_ = QStringLiteral("the disk did not come up");
}

SmallDisk::~SmallDisk() {
    if (holder_->state() == QProcess::NotRunning) return;
    holder_->closeWriteChannel();
    if (!holder_->waitForFinished(static_cast<int>(kPatience.count()))) holder_->kill();
    holder_->waitForFinished();
}

QString SmallDisk::reach(const QString& path) const {
    return QStringLiteral("/proc/") + QString::number(holder_->processId()) +
           QStringLiteral("/root") + path;
}

QStringList SmallDisk::command(const QString& folder, const QString& program,
                               const QStringList& arguments) const {
    const QString nameSpace = QStringLiteral("--mount=/proc/%1/ns/mnt").arg(holder_->processId());
    return QStringList{"nsenter", nameSpace, "sh", "-c", kInFolder, "sh", folder, program} +
           arguments;
}

bool SmallDisk::fill() {
    QFile filler(reach(folder_ + QStringLiteral("/filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray chunk(64 * 1024, '\0');
    while (filler.write(chunk) == chunk.size()) {
    }
    return !hasRoom();
}

bool SmallDisk::free() {
    QFile::remove(reach(folder_ + QStringLiteral("/filler")));
    return hasRoom();
}

bool SmallDisk::hasRoom() const {
    // A byte in a file of its own needs a page of the disk of its own.
    QFile probe(reach(folder_ + QStringLiteral("/probe")));
    const bool room = probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                      probe.write("x", 1) == 1 && probe.flush();
    probe.remove();
    return room;
}

}  // namespace zephron::desktop
