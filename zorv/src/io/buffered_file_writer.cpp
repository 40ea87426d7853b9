/*
 * Gathers written bytes in memory and passes them to the file as one block.
 */
#include "io/buffered_file_writer.h"

#include <utility>

namespace zorv {

BufferedFileWriter::BufferedFileWriter(platform::File& file, std::size_t flushThreshold)
    : file_(file), flushThreshold_(flushThreshold) {}

void BufferedFileWriter::write(std::span<const std::uint8_t> bytes) {
    builder_.insert(builder_.end(), bytes.begin(), bytes.end());
    if (builder_.size() >= flushThreshold_) flush();
}

void BufferedFileWriter::flush() {
    if (builder_.empty()) return;
    // Emptied before the write, so a flush after a failed one cannot write the same bytes twice.
    const std::vector<std::uint8_t> bytes = std::exchange(builder_, {});
    file_.writeAll(bytes.data(), bytes.size());
}

}  // namespace zorv
