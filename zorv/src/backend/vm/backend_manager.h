#pragma once
// Builds the file names of a box, settles a compaction that a crash interrupted, and opens the
// box's backend. The file system work runs on the store's I/O worker.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/io_worker.h"
#include "backend/vm/storage_backend_vm.h"

namespace zorv {

class BackendManager {
public:
    // A manager with the platform's path separator: "\" on Windows, "/" elsewhere.
    static BackendManager select();

    explicit BackendManager(char separator) : separator_(separator) {}
    char separator() const { return separator_; }

    // Prepares the files of box `name` (lower-case) in directory `path` and opens its backend.
    // Fails with ZorvError "You need to initialize Zorv or provide a path to store the box."
    // when there is no path.
    Future<std::shared_ptr<StorageBackendVm>> open(const std::string& name,
                                                   const std::optional<std::string>& path,
                                                   IoWorker& worker) const;

    struct FoundBoxFile {
        std::filesystem::path path;
        bool restoredCompaction = false;  // a leftover compaction file became the box file
    };
    // The box file, after settling a leftover compaction file: discarded when the box file
    // exists, promoted when it does not. Creates the box file empty when neither exists.
    // Runs on the worker.
    FoundBoxFile findZorvFileAndCleanUp(const std::string& name, const std::string& path) const;

private:
    std::filesystem::path fileIn(const std::string& dir, const std::string& fileName) const;

    char separator_;
};

}  // namespace zorv
