#include <mutex>
#include <string>
#include <utility>

#include "platform/file.h"

namespace zorv::platform {

namespace {

std::mutex& faultMutex() {
    static std::mutex mutex;
    return mutex;
}

WriteFault& currentFault() {
    static WriteFault fault;
    return fault;
}

}  // namespace

void setWriteFaultForTesting(WriteFault fault) {
    std::lock_guard lock(faultMutex());
    currentFault() = std::move(fault);
}

std::optional<std::error_code> detail::injectedWriteFault(const std::filesystem::path& path) {
    // Writes run on the I/O worker while tests install hooks on their own thread.
    std::lock_guard lock(faultMutex());
    if (!currentFault()) return std::nullopt;
    return currentFault()(path);
}

std::string detail::describe(const char* operation, const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(operation) + " " + std::string(utf8.begin(), utf8.end());
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kInvalidHandle)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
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
        if (got == 0) break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace zorv::platform
