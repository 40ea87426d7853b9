/*
 * Reads and writes the single value "name" of the user box. Saving and deleting both go through
 * storeName(), which commits one recorded change; deleting puts a null under the key and does not
 * remove it.
 */
#include "features/boxes/username.h"

#include <zorv/zorv.h>

#include "features/boxes/store_notices.h"
#include "records/box_list.h"
#include "records/recorded_change.h"
#include "records/user_text.h"

namespace zephron {

std::optional<std::string> storedUsername(const zorv::Box<zorv::Value>& user) {
    const zorv::Value name = user.get("name");
    if (name.kind() == zorv::ValueKind::String) return name.asString();
    // Null is the ordinary state of a deleted name and gets no notice; a number, say, gets one.
    if (name.kind() != zorv::ValueKind::Null) {
        storeNotices().noteUnreadable(user.name(), "name",
                                      QStringLiteral("Zephron goes on as if no username was set."));
    }
    return std::nullopt;
}

namespace {

// Puts `name` under "name", as one change told as `what`.
void storeName(zorv::Value name, const QString& what, ChangeImpact impact,
               const ChangeContext& context) {
    RecordedChange change(context.origin);
    change.put(zorv::Zorv().box<zorv::Value>(std::string(kUserBox)), "name", std::move(name));
    change.commit(what, impact);
}

}  // namespace

void saveUsername(const std::string& name, const ChangeContext& context) {
    // An empty name leaves the stored one as it was; it does not delete it.
    if (name.empty()) return;
    storeName(name,
              QStringLiteral("Username set to \"%1\"").arg(isolated(QString::fromStdString(name))),
              ChangeImpact::Constructive, context);
}

void deleteUsername(const ChangeContext& context) {
    storeName(nullptr, QStringLiteral("Username deleted"), ChangeImpact::Destructive, context);
}

}  // namespace zephron
