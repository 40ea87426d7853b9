/*
 * Encodes all entries into memory first and opens the file only when that has succeeded, so a
 * refused entry leaves the disk untouched. The bytes are then written, synced and closed; a
 * failure there removes the file and passes the error on.
 */
#include "zorv/box_file_writer.h"

#include <system_error>

#include "binary/binary_writer_impl.h"
#include "binary/frame.h"
#include "platform/file.h"
#include "registry/with_builtin_adapters.h"
#include "zorv/zorv_error.h"

namespace zorv {

void writeBoxFile(const std::filesystem::path& path,
                  const std::vector<std::pair<Key, Value>>& entries, const TypeRegistry& registry) {
    const WithBuiltinAdapters adapters(registry);
    BinaryWriterImpl writer(adapters);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            writer.writeFrame(Frame(entries[i].first, entries[i].second));
        } catch (const ZorvError& refused) {
            // Carries the index of the entry, so that the caller can tell which one was refused.
            throw UnwritableEntry(i, refused.message());
        } catch (const TypeError& refused) {
            throw UnwritableEntry(i, refused.what());
        } catch (const FormatError& refused) {
            throw UnwritableEntry(i, refused.what());
        }
    }
    try {
        platform::File file = platform::File::openWrite(path);
        const auto bytes = writer.toBytes();
        file.writeAll(bytes.data(), bytes.size());
        file.sync();
        file.close();
    } catch (...) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing in place of the original
        // error.
        std::filesystem::remove(path, ignored);
        throw;
    }
}

}  // namespace zorv
