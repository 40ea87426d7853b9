#pragma once
// Box names as the store takes them. Box names are lower-cased everywhere, file names included,
// for every script, so that "ÄPFEL" and "äpfel" name one box and one file; a tool that finds a
// box's file by the box's name lower-cases it the same way.

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "zorv/format.h"

namespace zorv {

// `text` with every character whose lower case is one other character replaced by it, and
// U+0130 (capital I with dot above) by its two-character lower case. Bytes of text that is not
// valid UTF-8 keep their value except ASCII capitals.
std::string lowerCased(std::string_view text);

// Why `name` cannot name a box, or empty when it can. A box name is a name, never a path: it
// may not be empty, ".", or "..", nor hold a path separator ("/" or "\\"), a drive or stream
// colon (":") or NUL, so that a box's files always lie inside the store's folder, on every
// platform. The store refuses such a name with ZorvError of kind InvalidBoxName.
std::string boxNameProblem(std::string_view name);

// Whether the store writes files under `name`: a box name (no boxNameProblem()) that is
// lower-cased already. A file under any other name (a "TAGS.zorv" beside "tags.zorv") is no
// box's file, whatever it holds.
bool isStoredBoxName(std::string_view name);

// The file that the store keeps the box `name` in, inside `dir`: "{name lower-cased}.zorv", the
// name taken as UTF-8 whatever the platform's own encoding of paths.
std::filesystem::path boxFilePath(const std::filesystem::path& dir, std::string_view name);

// The boxes that have a file in `dir` named with one of `extensions`, by default a box file or a
// compaction file (which opening the box takes when there is no box file): every box that opening
// it in `dir` would find, whatever is there under the name (a folder or a FIFO under a box file's
// name is a box the store refuses to open). Names the store never writes files under are left out.
std::set<std::string> boxesIn(const std::filesystem::path& dir,
                              std::initializer_list<const char*> extensions = {
                                  format::kBoxFileExtension, format::kCompactionFileExtension});

// The file that opening the box `name` in `dir` reads: "{name}.zorv", or its compaction file when
// only that exists; an empty path when neither does.
std::filesystem::path currentBoxFile(const std::filesystem::path& dir, std::string_view name);

}  // namespace zorv
