#pragma once
// The thin file layer under the store: random-access handles and a non-waiting exclusive lock.
// Failures are std::system_error carrying the operating system's error and its wording, with the
// operation and path in front. Directories, existence, renaming and removal are left to
// std::filesystem.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zorv::platform {

// Thrown by File::tryLockExclusive when another process holds the lock.
class LockHeldError : public std::system_error {
  public:
    using std::system_error::system_error;
};

// Thrown by File's openings when what the path names is no regular file (a folder, a FIFO, a
// device): nothing stays open, and a FIFO is never waited on.
class NotRegularFileError : public std::runtime_error {
  public:
    NotRegularFileError(const std::filesystem::path& path, std::string kind);
    // What the path names instead: "a folder", "a FIFO", "a device", …
    const std::string& kind() const { return kind_; }

  private:
    std::string kind_;
};

// An open file with a current position. Move-only; closes itself when destroyed.
class File {
  public:
    // Each opening follows a symbolic link and takes only a regular file (NotRegularFileError
    // otherwise).
    // For reading, positioned at 0.
    static File openRead(const std::filesystem::path& path);
    // For reading and writing, created when missing, positioned at the end.
    static File openAppend(const std::filesystem::path& path);
    // For reading and writing, created or truncated to 0.
    static File openWrite(const std::filesystem::path& path);
    // For reading and writing, created new; fails with std::errc::file_exists when the path is
    // taken, so that nothing already there is ever overwritten.
    static File createNew(const std::filesystem::path& path);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return handle_ != kInvalidHandle; }
    const std::filesystem::path& path() const { return path_; }

    std::uint64_t length() const;
    std::uint64_t position() const;
    void setPosition(std::uint64_t position);
    // Cuts or extends the file to `length` bytes; the position stays where it was.
    void truncate(std::uint64_t length);
    // Writes all `size` bytes at the position and moves past them.
    void writeAll(const std::uint8_t* data, std::size_t size);
    // Reads up to `size` bytes at the position; fewer only at the end of the file.
    std::size_t read(std::uint8_t* data, std::size_t size);
    // Waits until everything written so far is on the storage device, not merely handed to the
    // operating system.
    void sync();
    void close();
    // Takes an exclusive lock over the whole file without waiting; throws LockHeldError when
    // another process holds it, and std::system_error for any other failure. The lock ends when
    // the file is closed.
    void tryLockExclusive();

  private:
    friend void replaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);
    friend void renameDurablyWithoutReplacing(const std::filesystem::path& from,
                                              const std::filesystem::path& to);
    friend void syncFolder(const std::filesystem::path& folder);
    // Syncs the folder of `path`, where a rename to it lives (POSIX only: Windows writes renames
    // through).
    static void syncFolderOf(const std::filesystem::path& path);
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kInvalidHandle = -1;

    File(Handle handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
    void closeQuietly() noexcept;

    Handle handle_ = kInvalidHandle;
    std::filesystem::path path_;
};

// The whole content of the file at `path`.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path);

// Renames `from` over `to` so that after a power cut the directory holds either the old `to` or
// the new one: the rename is written through to the storage device (on POSIX by syncing the
// folder afterwards). `from` must have been synced before.
void replaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` unless `to` exists, which fails with std::errc::file_exists and leaves
// both as they are; durably, as replaceDurably does.
void renameDurablyWithoutReplacing(const std::filesystem::path& from,
                                   const std::filesystem::path& to);

// Syncs the folder itself, so that the names created in it (and renamed into it) reach the
// storage device. POSIX only: Windows writes them through, and this does nothing there.
void syncFolder(const std::filesystem::path& folder);

// A path from text in UTF-8 (box names, command lines), whatever the platform's own encoding.
std::filesystem::path pathFromUtf8(std::string_view text);
// The path as UTF-8 text, for messages and JSON.
std::string utf8Text(const std::filesystem::path& path);

// Test seam: a process-wide hook asked before every File::writeAll and File::sync. When it
// returns an error, the operation fails with it and does nothing (a full disk, a file-size limit,
// a device that fails to flush). An empty hook removes it. The hook runs on the thread that
// does the file work.
struct FileOperation {
    enum class Kind { Write, Sync };
    Kind kind;
    const File& file;
    std::span<const std::uint8_t> bytes;  // what a write would write
};
using FileFault = std::function<std::optional<std::error_code>(const FileOperation&)>;
void setFileFaultForTesting(FileFault fault);

namespace detail {
// Fails with the injected error, if any, for `operation`.
void checkInjectedFault(const FileOperation& operation, const char* operationName);
// "`operation` `path`", the path in UTF-8 whatever the platform's own encoding.
std::string describe(const char* operation, const std::filesystem::path& path);
// The system error of the last failed call, described as above.
[[noreturn]] void throwLastError(const char* operation, const std::filesystem::path& path);
}  // namespace detail

}  // namespace zorv::platform
