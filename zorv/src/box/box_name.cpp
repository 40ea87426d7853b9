#include "zorv/box_name.h"

#include "platform/file.h"
#include "zorv/format.h"

namespace zorv {

std::filesystem::path boxFilePath(const std::filesystem::path& dir, std::string_view name) {
    return dir / platform::pathFromUtf8(lowerCased(name) + format::kBoxFileExtension);
}

}  // namespace zorv
