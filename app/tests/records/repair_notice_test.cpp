/*
 * Pins down the exact wording of the messages shown for boxes that had to be repaired and for
 * entries that could not be read. Each builder takes a whole list of findings and returns one
 * message per box, so an empty list gives none and several entries of one box share a message.
 */
#include "features/boxes/repair_notice.h"

#include <gtest/gtest.h>

#include <QDir>

#include "features/boxes/store_notices.h"

namespace zephron {
namespace {

TEST(RepairNotice, OneMessagePerBoxNamingTheBoxAndItsSideFile) {
    EXPECT_TRUE(repairNotices({}).isEmpty());
    const std::filesystem::path folder = std::filesystem::path(u"Zéphron 日本");
    const QStringList notices = repairNotices({
        {"tags", 5, folder / u"tags.zorv.damaged-20261215-101500"},
        {"quotes", 1200, folder / u"quotes.zorv.damaged-20261215-101500-2"},
    });
    ASSERT_EQ(notices.size(), 2);
    // The message writes the path with the platform's own separators, so the expected text is
    // converted as well.
    const QString tagsFile =
        QDir::toNativeSeparators(QStringLiteral("Zéphron 日本/tags.zorv.damaged-20261215-101500"));
    EXPECT_EQ(notices[0],
              "The box \"tags\" was damaged. Zephron opened it with everything before the damage "
              "and kept the 5 bytes it had to cut in " +
                  tagsFile + ".");
    EXPECT_TRUE(notices[1].contains("\"quotes\"")) << notices[1].toStdString();
    EXPECT_TRUE(notices[1].contains("1200 bytes")) << notices[1].toStdString();
    EXPECT_TRUE(notices[1].contains("quotes.zorv.damaged-20261215-101500-2"))
        << notices[1].toStdString();
}

TEST(ForeignEntryNotice, OneMessagePerBoxNamingItsFileAndKeys) {
    EXPECT_TRUE(foreignEntryNotices({}).isEmpty());
    std::vector<zorv::ForeignEntry> entries{{"tags", 7, "Text"}, {"quotes", "odd", "Null"}};
    // Seven keys are more than a message lists: five are named and the other 7 - 5 = 2 are only
    // counted.
    for (std::int64_t key = 1; key <= 7; ++key) entries.push_back({"user", key, "Integer"});
    const QStringList notices = foreignEntryNotices(entries);
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[0],
              "tags.zorv holds an entry this version cannot read under key 7; the file keeps it "
              "as it is.");
    // A text key stands between U+2068 and U+2069, the Unicode isolate marks, so a right-to-left
    // key cannot reorder the sentence around it.
    EXPECT_EQ(notices[1], "quotes.zorv holds an entry this version cannot read under key \"" +
                              QString(QChar(0x2068)) + "odd" + QChar(0x2069) +
                              "\"; the file keeps it as it is.");
    EXPECT_EQ(notices[2],
              "user.zorv holds 7 entries this version cannot read under keys 1, 2, 3, 4, 5 and 2 "
              "more; the file keeps them as they are.");
}

}  // namespace
}  // namespace zephron
