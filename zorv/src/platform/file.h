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
#include <string>
#include <system_error>
#include <vector>

namespace zorv::platform {

// An open file with a current position. Move-only; closes itself when destroyed.
class File {
public:
    // For reading, positioned at 0.
    static File openRead(const std::filesystem::path& path);
    // For reading and writing, created when missing, positioned at the end.
    static File openAppend(const std::filesystem::path& path);
    // For reading and writing, created or truncated to 0.
    static File openWrite(const std::filesystem::path& path);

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
    void close();
    // Takes an exclusive lock over the whole file without waiting; throws when another process
    // holds it. The lock ends when the file is closed.
    void tryLockExclusive();

private:
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kInvalidHandle = -1;

    File(Handle handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
    void closeQuietly() noexcept;

    Handle handle_ = kInvalidHandle;
    std::filesystem::path path_;
};

// The whole content of the file at `path`.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path);

// Test seam: a process-wide hook asked before every File::writeAll. When it returns an error,
// the write fails with it and writes nothing (a full disk, for instance). An empty hook removes it.
using WriteFault = std::function<std::optional<std::error_code>(const std::filesystem::path&)>;
void setWriteFaultForTesting(WriteFault fault);

namespace detail {
// The injected failure for a write to `path`, if any.
std::optional<std::error_code> injectedWriteFault(const std::filesystem::path& path);
// "`operation` `path`", the path in UTF-8 whatever the platform's own encoding.
std::string describe(const char* operation, const std::filesystem::path& path);
// The system error of the last failed call, described as above.
[[noreturn]] void throwLastError(const char* operation, const std::filesystem::path& path);
}  // namespace detail

}  // namespace zorv::platform
