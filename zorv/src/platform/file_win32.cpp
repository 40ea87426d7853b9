// Win32 side of the file layer.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <algorithm>
#include <string>
#include <utility>
#include <windows.h>

#include "platform/file.h"

namespace zorv::platform {

namespace {

// INVALID_HANDLE_VALUE is -1 as a pointer, so it converts to and from kInvalidHandle.
HANDLE nativeHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Deletion and renaming stay possible while handles are open, as they are on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ReadFile and WriteFile take at most a DWORD per call.
constexpr std::size_t kMaxChunk = 1u << 30;

[[noreturn]] void throwNotRegular(const std::filesystem::path& path, const char* kind) {
    throw NotRegularFileError(path, kind);
}

// Takes only a regular file: a folder cannot be opened as a file, and a device or pipe under a
// name is let go at once.
std::intptr_t regularOnly(HANDLE handle, const std::filesystem::path& path) {
    if (handle == INVALID_HANDLE_VALUE) {
        // Saved because the attribute query below can overwrite the last error, and put back
        // afterwards because throwLastError reads it from there.
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        // CreateFileW, called without backup semantics, fails on a folder with a general error, so
        // the attributes are asked to tell that case apart.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            throwNotRegular(path, "a folder");
        }
        ::SetLastError(error);
        detail::throwLastError("open", path);
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        throwNotRegular(path, "a device or pipe");
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

std::intptr_t openHandle(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // The null security attributes also mean that child processes do not inherit the handle.
    return regularOnly(::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                                     FILE_ATTRIBUTE_NORMAL, nullptr),
                       path);
}

}  // namespace

void detail::throwLastError(const char* operation, const std::filesystem::path& path) {
    // Win32 error codes belong to the system category, whose messages are the operating system's
    // own.
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            detail::describe(operation, path));
}

File File::openRead(const std::filesystem::path& path) {
    return File(openHandle(path, GENERIC_READ, OPEN_EXISTING), path);
}

File File::openAppend(const std::filesystem::path& path) {
    // OPEN_ALWAYS keeps an existing file's content and creates a missing file empty, so the
    // position set next is its length, or 0 for a new one.
    File file(openHandle(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS), path);
    file.setPosition(file.length());
    return file;
}

File File::openWrite(const std::filesystem::path& path) {
    // CREATE_ALWAYS empties a file that is already there.
    return File(openHandle(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), path);
}

File File::createNew(const std::filesystem::path& path) {
    HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a taken name is handled here. Any other failure goes on to regularOnly with the last
    // error unchanged, and is reported there.
    if (handle == INVALID_HANDLE_VALUE) {
        // Reported as the portable code, so that callers can look for the next free name.
        if (::GetLastError() == ERROR_FILE_EXISTS) {
            throw std::system_error(std::make_error_code(std::errc::file_exists),
                                    detail::describe("open", path));
        }
    }
    return File(regularOnly(handle, path), path);
}

std::uint64_t File::length() const {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(nativeHandle(handle_), &size)) detail::throwLastError("stat", path_);
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::uint64_t File::position() const {
    LARGE_INTEGER zero{}, at;
    // A move by 0 from the current position changes nothing and yields the offset.
    if (!::SetFilePointerEx(nativeHandle(handle_), zero, &at, FILE_CURRENT)) {
        detail::throwLastError("seek", path_);
    }
    return static_cast<std::uint64_t>(at.QuadPart);
}

void File::setPosition(std::uint64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    // A position past the end is accepted and does not itself make the file longer.
    if (!::SetFilePointerEx(nativeHandle(handle_), to, nullptr, FILE_BEGIN)) {
        detail::throwLastError("seek", path_);
    }
}

void File::truncate(std::uint64_t length) {
    // SetEndOfFile cuts at the current position, so the position has to move there and back: at
    // 100, truncate(40) goes to 40, cuts, and returns to 100.
    const std::uint64_t keep = position();
    setPosition(length);
    if (!::SetEndOfFile(nativeHandle(handle_))) detail::throwLastError("truncate", path_);
    setPosition(keep);
}

void File::writeAll(const std::uint8_t* data, std::size_t size) {
    // Asked once for the whole write and not for each chunk, so an injected error leaves the file
    // untouched.
    detail::checkInjectedFault({FileOperation::Kind::Write, *this, {data, size}}, "write");
    while (size > 0) {
        // The minimum is taken before the cast: a size of 4 GiB would become 0 as a DWORD. A write
        // of 3 GiB goes out as three chunks of 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min(size, kMaxChunk));
        DWORD written = 0;
        if (!::WriteFile(nativeHandle(handle_), data, chunk, &written, nullptr)) {
            detail::throwLastError("write", path_);
        }
        // Advances by what was really written, so a short write is continued with the rest.
        data += written;
        size -= written;
    }
}

std::size_t File::read(std::uint8_t* data, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const DWORD chunk = static_cast<DWORD>(std::min(size - total, kMaxChunk));
        DWORD got = 0;
        if (!::ReadFile(nativeHandle(handle_), data + total, chunk, &got, nullptr)) {
            detail::throwLastError("read", path_);
        }
        // A successful call that yields no bytes marks the end of the file, and the caller gets
        // the smaller total.
        if (got == 0) break;
        total += got;
    }
    return total;
}

void File::sync() {
    detail::checkInjectedFault({FileOperation::Kind::Sync, *this, {}}, "sync");
    // FlushFileBuffers needs write access, so this works on files from openAppend, openWrite and
    // createNew, not on those from openRead.
    if (!::FlushFileBuffers(nativeHandle(handle_))) detail::throwLastError("sync", path_);
}

void File::close() {
    if (!isOpen()) return;
    // The handle is forgotten before the call, so that a throw here does not lead the destructor
    // to close it again.
    HANDLE handle = nativeHandle(std::exchange(handle_, kInvalidHandle));
    if (!::CloseHandle(handle)) detail::throwLastError("close", path_);
}

void File::closeQuietly() noexcept {
    if (isOpen()) ::CloseHandle(nativeHandle(std::exchange(handle_, kInvalidHandle)));
}

void File::tryLockExclusive() {
    // The zeroed structure starts the locked range at offset 0, and the two MAXDWORD halves of the
    // length stretch it far past the end, so bytes added later are covered as well. Such a lock is
    // enforced: reads through other handles in the range fail while it is held.
    OVERLAPPED whole{};
    if (!::LockFileEx(nativeHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = ::GetLastError();
        // A lock held elsewhere is reported with this code because the call is told to fail at
        // once instead of waiting.
        if (error == ERROR_LOCK_VIOLATION) {
            throw LockHeldError(static_cast<int>(error), std::system_category(),
                                detail::describe("lock", path_));
        }
        detail::throwLastError("lock", path_);
    }
}

void syncFolder(const std::filesystem::path&) {
    // Renames are written through (MOVEFILE_WRITE_THROUGH), and a folder cannot be flushed.
}

// Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy
// followed by a deletion.
void replaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Write-through makes the call return only once the rename is on the device.
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        detail::throwLastError("rename", from);
    }
}

void renameDurablyWithoutReplacing(const std::filesystem::path& from,
                                   const std::filesystem::path& to) {
    // Leaving out MOVEFILE_REPLACE_EXISTING makes the call itself fail on a taken name, so no
    // separate check is needed that another process could overtake.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        // Reported as the portable code, so that callers can look for the next free name.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            throw std::system_error(std::make_error_code(std::errc::file_exists),
                                    detail::describe("rename", from));
        }
        detail::throwLastError("rename", from);
    }
}

}  // namespace zorv::platform
