// POSIX side of the file layer.

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/file.h"

namespace zorv::platform {

namespace {

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

void detail::throwLastError(const char* operation, const std::filesystem::path& path) {
    // errno values belong to the generic category, so EEXIST compares equal to
    // std::errc::file_exists, which createNew promises.
    throw std::system_error(errno, std::generic_category(), detail::describe(operation, path));
}

namespace {

std::intptr_t openDescriptor(const std::filesystem::path& path, int flags) {
    int fd;
    do {
        // A signal can interrupt the opening, which is then repeated. O_CLOEXEC keeps the
        // descriptor out of programs started by exec, and the umask narrows the 0666 of a new
        // file.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) detail::throwLastError("open", path);
    return fd;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Opens the regular file at `path`. The opening does not wait: a FIFO would otherwise hold it
// until a writer came. A regular file ignores the flag; it is cleared all the same.
std::intptr_t openRegularFile(const std::filesystem::path& path, int flags) {
    const int fd = static_cast<int>(openDescriptor(path, flags | O_NONBLOCK));
    struct stat info {};
    // F_SETFL ignores the access mode and the creation flags, so this only clears O_NONBLOCK.
    if (::fstat(fd, &info) != 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Kept because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), detail::describe("open", path));
    }
    // Judged by the open descriptor and not by the path, which could name something else by now.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw NotRegularFileError(path, kindOf(info.st_mode));
    }
    return fd;
}

}  // namespace

File File::openRead(const std::filesystem::path& path) {
    return File(openRegularFile(path, O_RDONLY), path);
}

File File::openAppend(const std::filesystem::path& path) {
    File file(openRegularFile(path, O_RDWR | O_CREAT), path);
    // Moves to the end once. Without O_APPEND each write goes to the current position, so a later
    // setPosition also moves where writes land.
    file.setPosition(file.length());
    return file;
}

File File::openWrite(const std::filesystem::path& path) {
    return File(openRegularFile(path, O_RDWR | O_CREAT | O_TRUNC), path);
}

File File::createNew(const std::filesystem::path& path) {
    // With O_EXCL a taken name fails with EEXIST, even when it is a symbolic link that leads
    // nowhere.
    return File(openRegularFile(path, O_RDWR | O_CREAT | O_EXCL), path);
}

std::uint64_t File::length() const {
    struct stat info {};
    if (::fstat(descriptor(handle_), &info) != 0) detail::throwLastError("stat", path_);
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t File::position() const {
    // A move by 0 changes nothing and returns the current offset.
    const off_t at = ::lseek(descriptor(handle_), 0, SEEK_CUR);
    if (at < 0) detail::throwLastError("seek", path_);
    return static_cast<std::uint64_t>(at);
}

void File::setPosition(std::uint64_t position) {
    // A position past the end is accepted; the file grows only when something is written there,
    // and the gap reads as zeros.
    if (::lseek(descriptor(handle_), static_cast<off_t>(position), SEEK_SET) < 0) {
        detail::throwLastError("seek", path_);
    }
}

void File::truncate(std::uint64_t length) {
    int result;
    do {
        // ftruncate leaves the position alone: at position 100, cutting to 40 keeps 100, and a
        // write there fills bytes 40 to 99 with zeros.
        result = ::ftruncate(descriptor(handle_), static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    if (result != 0) detail::throwLastError("truncate", path_);
}

void File::writeAll(const std::uint8_t* data, std::size_t size) {
    // The hook is asked once for the whole write, before the first byte goes out, however many
    // system calls follow.
    detail::checkInjectedFault({FileOperation::Kind::Write, *this, {data, size}}, "write");
    while (size > 0) {
        const ssize_t written = ::write(descriptor(handle_), data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            detail::throwLastError("write", path_);
        }
        // write() may take less than it was given: of 100 bytes with 60 taken, the next round
        // offers the other 40.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::size_t File::read(std::uint8_t* data, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        // read() may return less than asked before the end of the file, so only a result of 0 ends
        // the loop early.
        const ssize_t got = ::read(descriptor(handle_), data + total, size - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            detail::throwLastError("read", path_);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void File::sync() {
    detail::checkInjectedFault({FileOperation::Kind::Sync, *this, {}}, "sync");
    int result;
    do {
        result = ::fsync(descriptor(handle_));
    } while (result != 0 && errno == EINTR);
    if (result != 0) detail::throwLastError("sync", path_);
}

void File::close() {
    if (!isOpen()) return;
    // The handle is forgotten before the call, so that the destructor does not close the same
    // number again if this throws.
    const int fd = descriptor(std::exchange(handle_, kInvalidHandle));
    // After close() fails the descriptor is gone all the same; retrying could close another.
    if (::close(fd) != 0 && errno != EINTR) detail::throwLastError("close", path_);
}

void File::closeQuietly() noexcept {
    // Serves the destructor and move assignment, which cannot throw, so a failure is dropped here;
    // close() reports it.
    if (isOpen()) ::close(descriptor(std::exchange(handle_, kInvalidHandle)));
}

void File::tryLockExclusive() {
    int result;
    do {
        // The lock belongs to this opening of the file, so a second opening conflicts with it even
        // within the same process.
        result = ::flock(descriptor(handle_), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return;
    if (errno == EWOULDBLOCK) {
        throw LockHeldError(errno, std::generic_category(), detail::describe("lock", path_));
    }
    detail::throwLastError("lock", path_);
}

void File::syncFolderOf(const std::filesystem::path& path) {
    // A rename lives in the folder's own data, which reaches the device only when the folder is
    // synced.
    const std::filesystem::path folder = path.parent_path();
    // A bare name such as "a.box" has an empty parent and lives in the current folder.
    syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

void syncFolder(const std::filesystem::path& folder) {
    // Uses openDescriptor because openRegularFile refuses folders. The temporary File closes the
    // descriptor at the end of the statement, and its sync passes through the fault hook too.
    File(openDescriptor(folder, O_RDONLY | O_DIRECTORY), folder).sync();
}

void replaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename throws on failure, so the folder is synced only after the name has changed.
    std::filesystem::rename(from, to);
    File::syncFolderOf(to);
}

void renameDurablyWithoutReplacing(const std::filesystem::path& from,
                                   const std::filesystem::path& to) {
#if defined(__linux__)
    // The kernel checks and renames in one step, so no other process can take the name in between.
    // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call.
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    const bool unsupported = result != 0 && (errno == EINVAL || errno == ENOSYS);
#else
    int result = -1;
    const bool unsupported = true;
#endif
    // Where that rename is missing: a new link fails on a name that is taken, and the old name
    // goes once the new one is there.
    if (unsupported) {
        result = ::link(from.c_str(), to.c_str());
        if (result == 0 && ::unlink(from.c_str()) != 0) detail::throwLastError("rename", from);
    }
    // A taken name arrives here as EEXIST from either way, which callers can compare with
    // std::errc::file_exists.
    if (result != 0) detail::throwLastError("rename", from);
    File::syncFolderOf(to);
}

}  // namespace zorv::platform
