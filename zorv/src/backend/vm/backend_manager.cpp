#include "backend/vm/backend_manager.h"

#include "backend/vm/box_file.h"
#include "platform/file.h"
#include "zorv/console.h"
#include "zorv/zorv_error.h"

namespace zorv {

BackendManager BackendManager::select() {
#ifdef _WIN32
    return BackendManager('\\');
#else
    return BackendManager('/');
#endif
}

std::filesystem::path BackendManager::fileIn(const std::string& dir,
                                             const std::string& fileName) const {
    return std::filesystem::path(dir + separator_ + fileName);
}

Future<std::shared_ptr<StorageBackendVm>> BackendManager::open(
    const std::string& name, const std::optional<std::string>& path, IoWorker& worker) const {
    using Result = std::shared_ptr<StorageBackendVm>;
    if (!path) {
        return Future<Result>::failed(
            worker.owner(),
            std::make_exception_ptr(
                ZorvError("You need to initialize Zorv or provide a path to store the box.")));
    }
    std::string dir = *path;
    if (!dir.empty() && dir.back() == separator_) dir.pop_back();

    struct Opened {
        std::shared_ptr<BoxFile> file;
        bool restoredCompaction = false;
        // Shared only because results are handed on by const reference; taken once.
        std::shared_ptr<BoxFileLoader::Piece> firstPiece;
    };
    const BackendManager manager = *this;
    return worker
        .call<Opened>([manager, name, dir] {
            if (!std::filesystem::exists(dir)) std::filesystem::create_directories(dir);
            FoundBoxFile found = manager.findZorvFileAndCleanUp(name, dir);
            auto file = std::make_shared<BoxFile>(std::move(found.path),
                                                  manager.fileIn(dir, name + ".lock"));
            file->open();
            auto firstPiece =
                std::make_shared<BoxFileLoader::Piece>(BoxFileLoader::lockAndReadFirstPiece(*file));
            return Opened{std::move(file), found.restoredCompaction, std::move(firstPiece)};
        })
        .then([&worker](const Opened& opened) {
            if (opened.restoredCompaction) printLine("Restoring compacted file.");
            return std::make_shared<StorageBackendVm>(opened.file, worker,
                                                      std::move(*opened.firstPiece));
        });
}

BackendManager::FoundBoxFile BackendManager::findZorvFileAndCleanUp(const std::string& name,
                                                                    const std::string& path) const {
    FoundBoxFile found{fileIn(path, name + ".zorv")};
    const std::filesystem::path compaction = fileIn(path, name + ".zorvc");
    if (std::filesystem::exists(found.path)) {
        std::filesystem::remove(compaction);
    } else if (std::filesystem::exists(compaction)) {
        std::filesystem::rename(compaction, found.path);
        found.restoredCompaction = true;
    } else {
        platform::File::openWrite(found.path);
    }
    return found;
}

}  // namespace zorv
