/*
 * Decides which box names are allowed and how they map to files in a directory. File names are
 * lower-cased: boxFilePath does that itself, boxesIn skips files whose names are not in that form,
 * and currentBoxFile uses the name as given.
 */
#include "zorv/box_name.h"

#include <algorithm>

#include "platform/file.h"
#include "zorv/format.h"

namespace zorv {

std::string boxNameProblem(std::string_view name) {
    if (name.empty()) return "a box name cannot be empty";
    if (name == "." || name == "..") return "a box name cannot be \"" + std::string(name) + "\"";
    // The explicit length 4 keeps the NUL in the set; built from the bare literal, the view would
    // end before it.
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
        return "a box name is a name, not a path: it cannot hold \"/\", \"\\\", \":\" or NUL";
    }
    return {};
}

bool isStoredBoxName(std::string_view name) {
    return boxNameProblem(name).empty() && lowerCased(name) == name;
}

std::filesystem::path boxFilePath(const std::filesystem::path& dir, std::string_view name) {
    // "Notes" and "notes" therefore share one file.
    return dir / platform::pathFromUtf8(lowerCased(name) + format::kBoxFileExtension);
}

std::set<std::string> boxesIn(const std::filesystem::path& dir,
                              std::initializer_list<const char*> extensions) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string extension = platform::utf8Text(entry.path().extension());
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
            continue;
        }
        std::string name = platform::utf8Text(entry.path().stem());
        // The set merges files that differ only in extension, such as a box file and its
        // compaction file.
        if (isStoredBoxName(name)) names.insert(std::move(name));
    }
    return names;
}

std::filesystem::path currentBoxFile(const std::filesystem::path& dir, std::string_view name) {
    // The box file wins when both exist; an empty path means neither does.
    for (const char* extension : {format::kBoxFileExtension, format::kCompactionFileExtension}) {
        std::filesystem::path path = dir / platform::pathFromUtf8(std::string(name) + extension);
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

}  // namespace zorv
