#include "features/boxes/username.h"

#include "features/boxes/store_notices.h"

namespace zephron {

std::optional<std::string> storedUsername(const zorv::Box<zorv::Value>& user) {
    const zorv::Value name = user.get("name");
    if (name.kind() == zorv::ValueKind::String) return name.asString();
    if (name.kind() != zorv::ValueKind::Null) {
        storeNotices().noteUnreadable(user.name(), "name",
                                      QStringLiteral("Zephron goes on as if no username was set."));
    }
    return std::nullopt;
}

}  // namespace zephron
