/*
 * Serves a file through one reusable buffer: loadBytes() fills it, and the other methods look at
 * or consume what is already there without touching the file.
 */
#include "io/buffered_file_reader.h"

#include <cstring>

#include "zorv/zorv_error.h"

namespace zorv {

BufferedFileReader::BufferedFileReader(platform::File& file, std::size_t bufferSize)
    : file_(file), buffer_(bufferSize) {}

// Moves the unread bytes to the front, then fills all the space behind them. With a buffer of
// 64000 bytes and 10 unread, asking for 50 reads up to 63990 more. Earlier views are void
// afterwards.
std::size_t BufferedFileReader::loadBytes(std::size_t n) {
    const std::size_t unread = remaining();
    if (unread >= n) return unread;
    if (buffer_.size() < n) {
        std::vector<std::uint8_t> larger(n);
        std::memcpy(larger.data(), buffer_.data() + bufferOffset_, unread);
        buffer_ = std::move(larger);
    } else {
        // Source and target may overlap, which memcpy does not allow.
        std::memmove(buffer_.data(), buffer_.data() + bufferOffset_, unread);
    }
    bufferOffset_ = 0;
    const std::size_t got = file_.read(buffer_.data() + unread, buffer_.size() - unread);
    bufferSize_ = unread + got;
    fileOffset_ += got;
    return bufferSize_;
}

void BufferedFileReader::skip(std::size_t n) {
    if (n > remaining()) throw RangeError(kNotEnoughBytes);
    bufferOffset_ += n;
}

std::span<const std::uint8_t> BufferedFileReader::viewBytes(std::size_t n) {
    const std::span<const std::uint8_t> view = peekBytes(n);
    bufferOffset_ += n;
    return view;
}

std::span<const std::uint8_t> BufferedFileReader::peekBytes(std::size_t n) const {
    if (n > remaining()) throw RangeError(kNotEnoughBytes);
    return {buffer_.data() + bufferOffset_, n};
}

}  // namespace zorv
