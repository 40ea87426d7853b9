#include "backend/vm/backend_manager.h"

#include "backend/vm/box_file.h"
#include "platform/file.h"
#include "zorv/console.h"
#include "zorv/format.h"
#include "zorv/snapshots.h"
#include "zorv/zorv_error.h"

namespace zorv {

std::filesystem::path BackendManager::fileIn(const std::filesystem::path& dir,
                                             const std::string& name, const char* extension) {
    return dir / platform::pathFromUtf8(name + extension);
}

Future<std::shared_ptr<StorageBackendVm>> BackendManager::open(
    const std::string& name, const std::optional<std::filesystem::path>& path,
    IoWorker& worker) const {
    using Result = std::shared_ptr<StorageBackendVm>;
    if (!path) {
        return Future<Result>::failed(
            worker.owner(),
            std::make_exception_ptr(
                ZorvError("You need to initialize Zorv or provide a path to store the box.")));
    }
    struct Opened {
        std::shared_ptr<BoxFile> file;
        // Shared only because results are handed on by const reference; taken once.
        std::shared_ptr<BoxFileLoader::Piece> firstPiece;
    };
    const std::filesystem::path dir = *path;
    return worker
        .call<Opened>([name, dir] {
            if (!std::filesystem::exists(dir)) std::filesystem::create_directories(dir);
            // Before any box file is read: a restore or import cut short by a crash is finished.
            finishInterruptedReplacement(dir);
            auto file = std::make_shared<BoxFile>(fileIn(dir, name, format::kBoxFileExtension),
                                                  fileIn(dir, name, format::kLockFileExtension));
            file->lock();
            try {
                findZorvFileAndCleanUp(name, dir);
                file->open();
                return Opened{file, std::make_shared<BoxFileLoader::Piece>(
                                        BoxFileLoader::readFirstPiece(*file))};
            } catch (...) {
                file->close();
                throw;
            }
        })
        .then([&worker, name](const Opened& opened) {
            return std::make_shared<StorageBackendVm>(name, opened.file, worker,
                                                      std::move(*opened.firstPiece));
        });
}

std::filesystem::path BackendManager::findZorvFileAndCleanUp(const std::string& name,
                                                             const std::filesystem::path& dir) {
    const std::filesystem::path boxFile = fileIn(dir, name, format::kBoxFileExtension);
    const std::filesystem::path compaction = fileIn(dir, name, format::kCompactionFileExtension);
    if (std::filesystem::exists(boxFile)) {
        // Whatever is there must be a box file before a leftover compaction file counts as
        // obsolete: a folder or a FIFO under the name is refused with the rest left as it is.
        openRegularFile(platform::File::openRead, boxFile);
        std::filesystem::remove(compaction);
    } else if (std::filesystem::exists(compaction)) {
        std::filesystem::rename(compaction, boxFile);
        // Said when it happens, whatever becomes of the rest of the opening.
        printLine("Restoring compacted file.");
    } else {
        platform::File::openWrite(boxFile);
    }
    return boxFile;
}

}  // namespace zorv
