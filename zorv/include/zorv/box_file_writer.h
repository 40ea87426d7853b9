#pragma once
// Writes a whole box file without a box, as a compaction leaves one: one frame per entry, in the
// order given. For programs that make box files of their own (an import puts them in place of
// the boxes' files afterwards); a box's own file is only ever written by the box.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "zorv/key.h"
#include "zorv/type_registry.h"
#include "zorv/value.h"

namespace zorv {

// An entry that writeBoxFile() cannot write, because its key or value cannot be encoded so that
// it reads back (TypeError, FormatError, ZorvError of the encoder): which one, among the entries
// given, and why, in what().
class UnwritableEntry : public std::runtime_error {
  public:
    UnwritableEntry(std::size_t index, const std::string& reason)
        : std::runtime_error(reason), index_(index) {}
    std::size_t index() const { return index_; }

  private:
    std::size_t index_;
};

// Writes `entries` to the box file at `path` (created, or emptied when it exists) and syncs it to
// the storage device. Values of adapted types are written with the adapters of `registry`; the
// built-in types (date-times, big integers) whether `registry` has their adapters or not.
// Every frame is encoded before the file is touched, so an entry that cannot be encoded
// (UnwritableEntry) leaves no file behind; a file-system failure (std::system_error: a full disk,
// a read-only folder) removes what was written.
void writeBoxFile(const std::filesystem::path& path,
                  const std::vector<std::pair<Key, Value>>& entries, const TypeRegistry& registry);

}  // namespace zorv
