#include "zorv/box_file_writer.h"

#include <system_error>

#include "binary/binary_writer_impl.h"
#include "binary/frame.h"
#include "platform/file.h"
#include "registry/with_builtin_adapters.h"

namespace zorv {

void writeBoxFile(const std::filesystem::path& path,
                  const std::vector<std::pair<Key, Value>>& entries, const TypeRegistry& registry) {
    const WithBuiltinAdapters adapters(registry);
    BinaryWriterImpl writer(adapters);
    for (const auto& [key, value] : entries) writer.writeFrame(Frame(key, value));
    try {
        platform::File file = platform::File::openWrite(path);
        const auto bytes = writer.toBytes();
        file.writeAll(bytes.data(), bytes.size());
        file.sync();
        file.close();
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
}

}  // namespace zorv
