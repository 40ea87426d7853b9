#pragma once
// Builds the file names of a box, takes its lock, settles a compaction that a crash interrupted,
// and opens the box's backend. The file system work runs on the store's I/O worker.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/io_worker.h"
#include "backend/vm/storage_backend_vm.h"

namespace zorv {

class BackendManager {
  public:
    // The manager for the platform the program runs on. Paths carry the platform's own
    // separator, so nothing else needs choosing.
    static BackendManager select() { return BackendManager(); }

    // Prepares the files of box `name` (lower-case, UTF-8) in the folder `path` and opens its
    // backend. A restore or import of the folder that a crash interrupted is finished first
    // (finishInterruptedReplacement()). The box's lock comes next: an opening that another
    // process refuses has changed nothing in the folder. Fails with ZorvError "You need to
    // initialize Zorv or provide a path to store the box." when there is no path, and with a
    // ZorvError of kind BoxInUse when another process holds the box.
    Future<std::shared_ptr<StorageBackendVm>> open(const std::string& name,
                                                   const std::optional<std::filesystem::path>& path,
                                                   IoWorker& worker) const;

    // The box file `name` in `dir`, after settling a leftover compaction file: discarded when the
    // box file exists, promoted (with the console line "Restoring compacted file.") when it does
    // not. Creates the box file empty when neither exists. Runs on the worker, with the box's
    // lock held.
    static std::filesystem::path findZorvFileAndCleanUp(const std::string& name,
                                                        const std::filesystem::path& dir);

    // The file of box `name` in `dir` with the given extension of the format.
    static std::filesystem::path fileIn(const std::filesystem::path& dir, const std::string& name,
                                        const char* extension);
};

}  // namespace zorv
