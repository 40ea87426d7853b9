#include "zorv/box_name.h"

#include "platform/file.h"
#include "zorv/format.h"

namespace zorv {

std::string boxNameProblem(std::string_view name) {
    if (name.empty()) return "a box name cannot be empty";
    if (name == "." || name == "..") return "a box name cannot be \"" + std::string(name) + "\"";
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
        return "a box name is a name, not a path: it cannot hold \"/\", \"\\\", \":\" or NUL";
    }
    return {};
}

bool isStoredBoxName(std::string_view name) {
    return boxNameProblem(name).empty() && lowerCased(name) == name;
}

std::filesystem::path boxFilePath(const std::filesystem::path& dir, std::string_view name) {
    return dir / platform::pathFromUtf8(lowerCased(name) + format::kBoxFileExtension);
}

}  // namespace zorv
