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
// compaction was interrupted before its rename) or a lock file. Files whose names no box of the
// store can have are left out.
std::set<std::string> boxNamesIn(const std::filesystem::path& dir);

// The box file of `name` in `dir` as opening the box would take it: "{name}.zorv", or its
// compaction file when only that exists; none when neither does.
std::filesystem::path currentBoxFile(const std::filesystem::path& dir, const std::string& name);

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
