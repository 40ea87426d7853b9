/*
 * Lists the boxes of a folder and holds their locks as one set. Each lock is a BoxFile on which
 * only lock and close are called here, and a name enters `held_` together with its BoxFile in
 * `locks_`, so a repeated name is skipped instead of being locked twice.
 */
#include "backup/folder_lock.h"

#include "backend/vm/backend_manager.h"
#include "backend/vm/box_file.h"
#include "platform/file.h"
#include "zorv/box_name.h"
#include "zorv/format.h"
#include "zorv/zorv_error.h"

namespace zorv {

std::set<std::string> boxNamesIn(const std::filesystem::path& dir) {
    return boxesIn(dir, {format::kBoxFileExtension, format::kCompactionFileExtension,
                         format::kLockFileExtension});
}

FolderLock::FolderLock(std::filesystem::path dir, const std::set<std::string>& names)
    : dir_(std::move(dir)) {
    try {
        add(names);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the locks taken so far are
        // released here.
        release();
        throw;
    }
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() noexcept {
    for (auto& lock : locks_) {
        // Each close has its own try, so that one failure does not keep the remaining locks from
        // being released.
        try {
            lock->close();
        } catch (...) {
            // A lock file that cannot be removed holds nothing once closed.
        }
    }
    locks_.clear();
    held_.clear();
}

void FolderLock::add(const std::set<std::string>& names) {
    for (const std::string& name : names) {
        if (held_.contains(name)) continue;
        auto lock = std::make_unique<BoxFile>(
            BackendManager::fileIn(dir_, name, format::kBoxFileExtension),
            BackendManager::fileIn(dir_, name, format::kLockFileExtension));
        try {
            lock->lock();
        } catch (const ZorvError& error) {
            if (error.kind() != ZorvErrorKind::BoxInUse) throw;
            throw ZorvError("The box \"" + name + "\" in " + platform::utf8Text(dir_) +
                                " is open in a running program; close the program first.",
                            ZorvErrorKind::BoxInUse);
        }
        // Recorded only after lock() has succeeded; a refused lock is never counted as held.
        locks_.push_back(std::move(lock));
        held_.insert(name);
    }
}

}  // namespace zorv
