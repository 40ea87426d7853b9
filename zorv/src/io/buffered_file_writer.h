#pragma once
// Collects small writes and hands them to the file in blocks of at least 64 000 bytes.
// Synchronous: it runs on the store's I/O worker. Bytes still held when it is destroyed are
// dropped, so call flush() at the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.h"

namespace zorv {

class BufferedFileWriter {
  public:
    static constexpr std::size_t kFlushThreshold = 64000;

    // Writes to `file` at its position; the file must outlive the writer.
    explicit BufferedFileWriter(platform::File& file, std::size_t flushThreshold = kFlushThreshold);

    // Keeps a copy of `bytes`; writes everything held once the threshold is reached.
    void write(std::span<const std::uint8_t> bytes);
    // Writes everything held. The held bytes are given up even when the write fails.
    void flush();

    std::size_t heldBytes() const { return builder_.size(); }

  private:
    platform::File& file_;
    std::size_t flushThreshold_;
    std::vector<std::uint8_t> builder_;
};

}  // namespace zorv
