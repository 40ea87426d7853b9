// User text inside the program's own words: cut to what a screen shows, and isolated so that
// bidirectional controls in it reorder nothing around it.

#include "records/user_text.h"

#include <gtest/gtest.h>

#include "features/home/ui/home_layout.h"
#include "features/notifications/notification_texts.h"
#include "painted_order.h"

namespace zephron {
namespace {

// U+202E, the right-to-left override, in the two encodings the test needs: UTF-16 for the expected
// text and UTF-8 for the stored strings.
const QString kOverride = QString(QChar(0x202E));
const std::string kOverrideUtf8 = "\xE2\x80\xAE";

TEST(ShownText, AStoredTextIsCutToTheLimitWithoutSplittingACharacter) {
    struct Case {
        const char* name;
        std::string stored;
        qsizetype shown;
    };
    const std::string alien = "\xF0\x9F\x91\xBD";  // two UTF-16 code units, four bytes
    std::string aliens;
    // One alien per unit of the limit makes twice as many UTF-16 units as the limit, so this text
    // is sure to be cut.
    for (qsizetype i = 0; i < kShownTextLimit; ++i) aliens += alien;
    // In the last case the leading "a" puts each pair on an odd index, so a cut at an even limit
    // falls between two halves and the whole pair must go: with a limit of 10, "a" and four pairs
    // remain, 9 units.
    const std::vector<Case> cases{
        {"empty", "", 0},
        {"short", "Water the plants", 16},
        {"at the limit", std::string(std::size_t(kShownTextLimit), 'a'), kShownTextLimit},
        {"50 MB", std::string(50'000'000, 'a'), kShownTextLimit},
        {"a pair across the limit", "a" + aliens, kShownTextLimit - 1},
    };
    for (const Case& c : cases) {
        const QString shown = shownText(c.stored);
        EXPECT_EQ(shown.size(), c.shown) << c.name;
        // back() may not be called on an empty string, which the first case yields.
        if (!shown.isEmpty()) {
            EXPECT_FALSE(shown.back().isHighSurrogate()) << c.name;
        }
        EXPECT_TRUE(QString::fromStdString(c.stored).startsWith(shown)) << c.name;
    }
    // Each check mark is three UTF-8 bytes but one UTF-16 unit, so a limit counted in bytes would
    // return too few, and a sequence broken by the cut would not decode to U+2713.
    std::string checks;
    for (int i = 0; i < 20'000; ++i) checks += "\xE2\x9C\x93";
    EXPECT_EQ(shownText(checks), QString(kShownTextLimit, QChar(0x2713)))
        << "cut on a character's first byte";
}

TEST(IsolatedText, AnOverrideInAUsersTextReversesNothingOfTheProgramsWords) {
    struct Case {
        const char* name;
        QString produced;
        QString userPart;
        QString programWord;  // a word of the program's after the user's text
    };
    PendingDeadline due;
    due.title = "Pay " + kOverrideUtf8 + "rent";
    due.tagName = "Home" + kOverrideUtf8;
    due.deadline = "2024-05-13 18:00";
    const std::vector<Case> cases{
        {"greeting", greetingText(true, "Ann" + kOverrideUtf8), "Ann" + kOverride, {}},
        {"notification title", arrivedNotification(due).summary, "Pay " + kOverride + "rent", {}},
        {"notification body", arrivedNotification(due).body, "Home" + kOverride, {}},
        {"summary", missedNotification({due, due}).body, "Home" + kOverride, "due"},
    };
    for (const Case& c : cases) {
        // U+2068 opens an isolate and U+2069 closes it; they must touch the user's text on both
        // sides, with the override inside.
        EXPECT_TRUE(c.produced.contains(QChar(0x2068) + c.userPart + QChar(0x2069)))
            << c.name << ": " << c.produced.toStdString();
        if (!c.programWord.isEmpty()) {
            // Only the first line is laid out, since the helper paints one line. An override
            // leaking out would paint "due" as "eud", its first letter to the right of its last.
            EXPECT_TRUE(paintedInOrder(c.produced.section(QLatin1Char('\n'), 0, 0), c.programWord))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace zephron
