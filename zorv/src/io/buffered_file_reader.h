#pragma once
// Streams a file through one buffer of 64 000 bytes, growing only for a request larger than that.
// Synchronous: it runs on the store's I/O worker, which is what keeps it off the owner thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.h"

namespace zorv {

class BufferedFileReader {
  public:
    static constexpr std::size_t kDefaultBufferSize = 64000;

    // Reads `file` from its current position; the file must outlive the reader.
    explicit BufferedFileReader(platform::File& file, std::size_t bufferSize = kDefaultBufferSize);

    // Makes at least n unread bytes available if the file still has them. Returns the number of
    // unread bytes now buffered: fewer than n only when the file has ended.
    std::size_t loadBytes(std::size_t n);
    // Consumes n buffered bytes (RangeError when fewer are buffered).
    void skip(std::size_t n);
    // The next n buffered bytes, consumed; the view lasts until the next loadBytes.
    std::span<const std::uint8_t> viewBytes(std::size_t n);
    // The same bytes left unread, for a caller that decides from them how many to take.
    std::span<const std::uint8_t> peekBytes(std::size_t n) const;

    std::size_t remaining() const { return bufferSize_ - bufferOffset_; }
    // Bytes consumed since the reader started.
    std::uint64_t position() const { return fileOffset_ - remaining(); }

  private:
    platform::File& file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t bufferSize_ = 0;    // valid bytes in buffer_
    std::size_t bufferOffset_ = 0;  // next unread byte in buffer_
    std::uint64_t fileOffset_ = 0;  // bytes read from the file so far
};

}  // namespace zorv
