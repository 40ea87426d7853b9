/*
 * The part of the file layer that needs no system calls of its own: the fault hook, path and
 * message text, moving a File, and reading a whole file. Both platform sides ask the hook through
 * checkInjectedFault before they write or sync, and word their errors with describe. The hook is
 * shared by the whole process and guarded by one mutex.
 */
#include <mutex>
#include <string>
#include <utility>

#include "platform/file.h"

namespace zorv::platform {

namespace {

std::mutex& faultMutex() {
    // Created at first use, which the language makes thread-safe.
    static std::mutex mutex;
    return mutex;
}

FileFault& currentFault() {
    static FileFault fault;
    return fault;
}

}  // namespace

void setFileFaultForTesting(FileFault fault) {
    std::lock_guard lock(faultMutex());
    currentFault() = std::move(fault);
}

void detail::checkInjectedFault(const FileOperation& operation, const char* operationName) {
    // File work runs on the I/O worker while tests install hooks on their own thread.
    FileFault hook;
    {
        std::lock_guard lock(faultMutex());
        // Working on a copy keeps the hook alive even if another thread replaces it during the
        // call.
        hook = currentFault();
    }
    if (!hook) return;
    // Called unlocked: a test's hook may hold the worker until the test lets it go.
    if (const auto fault = hook(operation)) {
        throw std::system_error(*fault, describe(operationName, operation.file.path()));
    }
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    // A char8_t string is taken as UTF-8, while a plain one would be read in the platform's narrow
    // encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// The base is built before kind_, so the message still reads `kind` before it is moved from.
NotRegularFileError::NotRegularFileError(const std::filesystem::path& path, std::string kind)
    : std::runtime_error(detail::describe("open", path) + ": it is " + kind +
                         ", not a regular file"),
      kind_(std::move(kind)) {}

std::string detail::describe(const char* operation, const std::filesystem::path& path) {
    return std::string(operation) + " " + utf8Text(path);
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kInvalidHandle)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The handle held so far is closed first, or it would leak.
        closeQuietly();
        handle_ = std::exchange(other.handle_, kInvalidHandle);
        path_ = std::move(other.path_);
    }
    return *this;
}

File::~File() { closeQuietly(); }

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path) {
    File file = File::openRead(path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.length()));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t got = file.read(bytes.data() + filled, bytes.size() - filled);
        // The file may have shrunk since length() was asked: with 100 bytes expected and 60 read,
        // the result is cut to 60.
        if (got == 0) break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace zorv::platform
