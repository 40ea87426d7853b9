#pragma once
// The boxes of a data folder, and their locks held together: what snapshots and restores need so
// that no program opens a box while they read or replace its file.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zorv {

class BoxFile;

// The names of the boxes that have files in `dir`: a box file, a compaction file (a box whose
// compaction was interrupted before its rename) or a lock file (a box a program may be opening):
// every box whose lock a step over the whole folder needs.
std::set<std::string> boxNamesIn(const std::filesystem::path& dir);

class FolderLock {
  public:
    // Takes the lock of every box of `names` in `dir`, as opening the box does, without waiting.
    // When a program holds one, releases those taken and throws ZorvError of kind BoxInUse naming
    // the box.
    FolderLock(std::filesystem::path dir, const std::set<std::string>& names);
    // Releases every lock, removing the lock files.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the locks of those of `names` not yet held, as the constructor does.
    void add(const std::set<std::string>& names);

  private:
    void release() noexcept;

    std::filesystem::path dir_;
    std::set<std::string> held_;
    std::vector<std::unique_ptr<BoxFile>> locks_;
};

}  // namespace zorv
