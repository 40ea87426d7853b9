#pragma once
// A small disk of a test's own: a tmpfs of a few hundred kilobytes mounted over a folder in a
// mount namespace of its own, so that no other process sees it and it goes when the test ends
// (even a test that crashes). A process of the namespace holds the disk; this process reaches it
// through that process's view of the file system (/proc/PID/root/FOLDER), and a program started
// with command() runs inside the namespace, where the disk is at FOLDER as on any machine.
// Mounting needs root and unshare(1); where either is missing the disk stays down and says why.

#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace zephron::desktop {

class SmallDisk {
  public:
    // Mounts a disk of `kilobytes` over the empty folder `folder`.
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return whyNotMounted_.isEmpty(); }
    // Why the disk could not be mounted, in the system's words.
    QString whyNotMounted() const { return whyNotMounted_; }

    // Where this process reaches `path`, a path on the disk as the namespace sees it.
    QString reach(const QString& path) const;
    // The command line that runs `program` with `arguments` inside the namespace, in the
    // working folder `folder` as the namespace sees it.
    QStringList command(const QString& folder, const QString& program,
                        const QStringList& arguments = {}) const;

    // Writes a filler file until the disk has no room left for a single byte; true once it has
    // none.
    bool fill();
    // Removes the filler; true once the disk has room again.
    bool free();

  private:
    bool hasRoom() const;

    QString folder_;
    std::unique_ptr<QProcess> holder_;
    QString whyNotMounted_;
};

}  // namespace zephron::desktop
