/*
 * Checks the messages shown after damaged boxes were repaired: the first is compared word for
 * word, the second only for the parts that differ.
 */
#include "features/boxes/repair_notice.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zephron {
namespace {

TEST(RepairNotice, OneMessagePerBoxNamingTheBoxAndItsSideFile) {
    EXPECT_TRUE(repairNotices({}).isEmpty());
    // The UTF-16 literal keeps the accented and Japanese letters intact whatever narrow encoding
    // the platform uses for paths.
    const std::filesystem::path folder = std::filesystem::path(u"Zéphron 日本");
    const QStringList notices = repairNotices({
        {"tags", 5, folder / u"tags.zorv.damaged-20261215-101500"},
        {"quotes", 1200, folder / u"quotes.zorv.damaged-20261215-101500-2"},
    });
    ASSERT_EQ(notices.size(), 2);
    const QString tagsFile =
        QDir::toNativeSeparators(QStringLiteral("Zéphron 日本/tags.zorv.damaged-20261215-101500"));
    EXPECT_EQ(notices[0],
              "The box \"tags\" was damaged. Zephron opened it with everything before the damage "
              "and kept the 5 bytes it had to cut in " +
                  tagsFile + ".");
    // This side file ends in "-2", so a name cut after its time stamp would fail below.
    EXPECT_TRUE(notices[1].contains("\"quotes\"")) << notices[1].toStdString();
    EXPECT_TRUE(notices[1].contains("1200 bytes")) << notices[1].toStdString();
    EXPECT_TRUE(notices[1].contains("quotes.zorv.damaged-20261215-101500-2"))
        << notices[1].toStdString();
}

}  // namespace
}  // namespace zephron
