/*
 * Checks how the home page picks its quote of the day and how the card lays it out. The first
 * fixture calls getRandomQuotePosition directly on the "randomquote" box with a scripted draw, so
 * each test sees whether a draw was made and below which bound. The second shows whole home pages
 * under a manual clock and reads the same box to learn which quote was chosen. Both rest on two
 * stored entries: the position under "randomquote" and the day of the month, as text, under
 * "today". A stored position is reused while the day matches and it is below the number of quotes.
 */
#include "features/home/ui/quote_of_the_day.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineF>
#include <functional>
#include <memory>
#include <optional>

#include "features/boxes/store_notices.h"
#include "features/home/ui/home.h"
#include "features/home/ui/quote_card.h"
#include "store_fixture.h"
#include "text_styles.h"
#include "uikit/manual_clock.h"
#include "uikit/random_source.h"
#include "values_of_every_kind.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace std::chrono;

class QuoteOfTheDayTest : public storetest::StoreTest {
  protected:
    // The box can be opened only after the base class has set up the store, which is why box_ is
    // an optional filled here.
    void SetUp() override {
        StoreTest::SetUp();
        box_ = waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("randomquote"));
    }

    // One look at the choice; a draw, if any, gives `drawn`.
    std::optional<std::size_t> look(std::size_t quoteCount, unsigned day, std::size_t drawn = 0) {
        // The callback stands in for the random source. It gets the exclusive upper bound, the
        // number of quotes, and returns the scripted position.
        return getRandomQuotePosition(*box_, quoteCount, day, [&](std::size_t n) {
            draws_.push_back(n);
            return drawn;
        });
    }

    std::optional<zorv::Box<zorv::Value>> box_;
    std::vector<std::size_t> draws_;  // the bound of every draw made
};

TEST_F(QuoteOfTheDayTest, KeepsTheChoiceForTheDayOfTheMonthWhileItFitsTheQuotes) {
    // The steps share one box, so each starts from what the one before it stored and their order
    // matters. With position 1 kept for day 14, two quotes still allow it because 1 < 2; one quote
    // does not, so a draw below 1 gives 0.
    const struct {
        const char* what;
        std::size_t quotes;
        unsigned day;
        std::size_t drawn;
        std::optional<std::size_t> drawBelow;  // none: no draw is made
        std::optional<std::size_t> position;
    } steps[] = {
        {"first look with three quotes", 3, 13, 2, 3, 2},
        {"same day", 3, 13, 0, std::nullopt, 2},
        {"a quote added: no new draw by itself", 4, 13, 0, std::nullopt, 2},
        {"another day of the month", 4, 14, 1, 4, 1},
        {"the 14th of the next month: only the day is compared", 4, 14, 3, std::nullopt, 1},
        {"kept position still below the count after a deletion", 2, 14, 0, std::nullopt, 1},
        {"kept position no longer below the count", 1, 14, 0, 1, 0},
        {"all quotes deleted", 0, 14, 0, std::nullopt, std::nullopt},
        {"quotes again, same day: a position is drawn", 5, 14, 4, 5, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        draws_.clear();
        EXPECT_EQ(look(step.quotes, step.day, step.drawn), step.position);
        // Asserted, not merely expected, because front() below must not be called on an empty
        // vector.
        ASSERT_EQ(draws_.size(), step.drawBelow ? 1u : 0u);
        if (step.drawBelow) {
            EXPECT_EQ(draws_.front(), *step.drawBelow);
        }
        // Written at once, without waiting for the file.
        const zorv::Value stored = box_->get("randomquote");
        if (step.position) {
            ASSERT_EQ(stored.kind(), zorv::ValueKind::Int);
            EXPECT_EQ(stored.asInt(), static_cast<std::int64_t>(*step.position));
        } else {
            EXPECT_TRUE(box_->containsKey("randomquote")) << "null is stored, not nothing";
            EXPECT_TRUE(stored.isNull());
        }
        EXPECT_EQ(box_->get("today").asString(), std::to_string(step.day));
    }
}

TEST_F(QuoteOfTheDayTest, AStoredChoiceOfAnotherKindIsDrawnAgainAndToldOnce) {
    for (const storetest::KindOfValue& other : storetest::valuesOfEveryKind()) {
        // A non-negative Int is the proper form of a stored position, so it is left out; a
        // negative one stays in, as it cannot be a position.
        if (other.value.kind() == zorv::ValueKind::Int && other.value.asInt() >= 0) continue;
        SCOPED_TRACE(other.kind);
        // Notices are shared by the whole program, so earlier ones are cleared for take() to
        // return just those of this value.
        storeNotices().clear();
        waitOnEventLoop(box_->put("randomquote", other.value));
        // The stored day equals the day asked for below, so a new draw can come only from the
        // unreadable position.
        waitOnEventLoop(box_->put("today", "13"));
        draws_.clear();
        EXPECT_EQ(look(3, 13, 2), 2u);
        EXPECT_EQ(draws_, std::vector<std::size_t>{3}) << "drawn again";
        const QStringList told = storeNotices().take();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith("randomquote.zorv holds a value this version cannot read"))
            << told[0].toStdString();
    }
}

TEST_F(QuoteOfTheDayTest, TheDayIsWrittenWithoutALeadingZero) {
    // Nothing is stored yet, so this look draws position 1 and writes the day as "7".
    look(3, 7, 1);
    EXPECT_EQ(box_->get("today").asString(), "7");
    draws_.clear();
    // The scripted draw is 0 here, but it must go unused: the day matches and position 1 is below
    // 3.
    look(3, 7);
    EXPECT_TRUE(draws_.empty());

    // A day stored any other way, or not at all, is another day.
    for (const zorv::Value& other : {zorv::Value("07"), zorv::Value(7), zorv::Value()}) {
        // The stored position stays below 3 throughout, which leaves the day as the reason for the
        // draw. The number 7 does not match either: the day is compared as text.
        waitOnEventLoop(box_->put("today", other));
        draws_.clear();
        look(3, 7, 2);
        EXPECT_EQ(draws_.size(), 1u);
    }
}

TEST_F(QuoteOfTheDayTest, TheDayOfTheMonthComesFromTheLocalTime) {
    // One hour before midnight must still count as the 7th; rounding to the nearest day would give
    // 8.
    EXPECT_EQ(dayOfMonth(LocalDateTime{local_days{year{2024} / May / 7}} + hours{23}), 7u);
    EXPECT_EQ(dayOfMonth(LocalDateTime{local_days{year{2024} / December / 31}}), 31u);
}

// The home page's quote card follows the choice.
class QuoteCardOfTheHomePage : public storetest::StoreTest {
  protected:
    static void addQuote(const char* text, const char* image) {
        waitOnEventLoop(Boxes::getQuotes().add(
            std::make_shared<QuotesModel>(text, image, "2024-05-01 09:00:00.000")));
    }
    // The window is sized before it is shown, so the first layout already has its full size.
    static std::unique_ptr<HomePage> showPage() {
        auto page = homePage();
        page->resize(1920, 1080);
        page->show();
        return page;
    }
    static zorv::Value stored(const char* key) {
        return waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("randomquote")).get(key);
    }

    // Fixes the day at the 13th, the value the tests expect to find under "today".
    ManualClock clock_{LocalDateTime{local_days{year{2024} / May / 13}} + hours{14}};
    ScopedAppClock inPlace_{clock_};
};

TEST_F(QuoteCardOfTheHomePage, ShowsTheChosenQuoteWithItsPictureOrTheHintWhenThereIsNone) {
    addQuote("first", "assets/alien1.png");
    addQuote("second", "assets/alien2.png");
    addQuote("third", "assets/alien3.png");
    seedRandomSource(5);
    const auto page = showPage();
    EXPECT_EQ(page->quoteCard()->text(), QuoteCard::kNoQuotes) << "until the first look completes";
    // The look finishes on the event loop, so the box and the card have to be read after settling.
    storetest::settle();
    const zorv::Value position = stored("randomquote");
    ASSERT_EQ(position.kind(), zorv::ValueKind::Int);
    // The expected quote is found through the stored position, so the test does not depend on
    // which one the seed gives.
    const auto chosen = Boxes::getQuotes().getAt(static_cast<std::size_t>(position.asInt()));
    EXPECT_EQ(page->quoteCard()->text(), QString::fromStdString(chosen->quoteText));
    EXPECT_EQ(page->quoteCard()->picture(), QString::fromStdString(chosen->image));
    EXPECT_EQ(page->state()._quote, chosen);
    EXPECT_EQ(stored("today").asString(), "13");

    // A new page the same day, whatever the random source says, shows the same quote.
    seedRandomSource(6);
    const auto again = showPage();
    storetest::settle();
    EXPECT_EQ(again->state()._quote, chosen);

    // After each deletion the remaining quotes move up, so deleting position 0 three times empties
    // the box.
    for (int i = 0; i < 3; ++i) waitOnEventLoop(Boxes::getQuotes().getAt(0)->deleteFromBox());
    const auto none = showPage();
    storetest::settle();
    EXPECT_TRUE(stored("randomquote").isNull());
    EXPECT_EQ(none->quoteCard()->text(), "No quotes available!\nGo to manage space and add quotes");
    EXPECT_EQ(none->quoteCard()->picture(), "");
    EXPECT_EQ(none->quoteCard()->accessibleName(), none->quoteCard()->text());
}

TEST_F(QuoteCardOfTheHomePage, TheQuoteStaysClearOfThePictureAndTheCornerAndEndsInAnEllipsis) {
    struct Case {
        const char* name;
        const char* text;
        // False makes no claim that the text fits; the test then accepts either the whole text or
        // a cut one.
        bool cut;  // too long for the card at every size
    };
    const Case cases[] = {
        {"the longest quote",
         "A long quote keeps going well past the width of its card, line after line, so that the "
         "card has to wrap it many times; the words that reach the picture go on below it, and "
         "the lines near the bottom keep inside the card's rounded corner as they end.",
         false},
        {"many lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quote =
            std::make_shared<QuotesModel>(c.text, "assets/alien28.png", "2024-05-04 16:45:00.000");
        for (const QSize size :
             {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 760), QSize(1024, 640)}) {
            SCOPED_TRACE(size.width());
            const auto page = showPage();
            page->resize(size);
            QuoteCard* card = page->quoteCard();
            // The quote is handed to the card directly. Nothing here waits for the page's own
            // look, which would find no stored quotes and call for the hint.
            card->showQuote(quote);
            EXPECT_EQ(card->textBox().width(), 350);
            const std::vector<QuoteCardLine>& lines = card->lines();
            ASSERT_GE(lines.size(), 2u);
            // All of it, or as much as fits with an ellipsis at the end.
            QStringList shown;
            for (const QuoteCardLine& line : lines) shown << line.text;
            // Joining with spaces and simplifying both sides makes wrapped lines and the quote's
            // own line breaks compare equal.
            const bool whole = shown.join(' ').simplified() == QString(c.text).simplified();
            // Exactly one of the two must hold: the text is complete, or its last line ends in the
            // ellipsis character. Neither sample text ends in one itself.
            EXPECT_TRUE(whole != lines.back().text.endsWith(QChar(0x2026)))
                << lines.back().text.toStdString();
            if (c.cut) {
                EXPECT_FALSE(whole);
            }
            // Has to be the font the card draws with, or the widths measured below would not be
            // those on screen.
            const QFontMetricsF metrics(textFont(TextFamily::Amiko, 12));
            for (const QuoteCardLine& line : lines) {
                SCOPED_TRACE(line.text.toStdString());
                // Takes the width of the text itself instead of the line's whole box, as the
                // checks concern where letters can appear.
                const QRectF ink(line.rect.topLeft(),
                                 QSizeF(metrics.horizontalAdvance(line.text), line.rect.height()));
                // Half a pixel of tolerance absorbs fractional text widths.
                EXPECT_LE(ink.width(), line.rect.width() + 0.5);
                EXPECT_FALSE(ink.intersects(card->pictureBox()));
                EXPECT_LE(ink.right(), 0.98 * card->width());
                EXPECT_LE(ink.bottom(), card->height());
                // Inside the rounded bottom-left corner (radius 80).
                const QPointF centre(80, card->height() - 80);
                const QPointF low = ink.bottomLeft();
                // The arc matters only below and left of its centre. A point 50 left and 60 below
                // it is about 78.1 away and inside; one 60 left and 60 below is about 84.9 away
                // and would be cut off by the corner.
                if (low.y() > centre.y() && low.x() < centre.x()) {
                    EXPECT_LT(QLineF(low, centre).length(), 80.0);
                }
            }
        }
    }
}

TEST_F(QuoteCardOfTheHomePage, EveryBuildLooksAgainAtTheClocksDay) {
    // With a single quote a new draw can give only position 0, so the text stays the same and the
    // stored day reveals the second look.
    addQuote("only", "assets/alien1.png");
    const auto page = showPage();
    storetest::settle();
    EXPECT_EQ(stored("today").asString(), "13");
    // Setting the clock alone rebuilds nothing; the added tag does, and that build reads the new
    // day.
    clock_.setNow(LocalDateTime{local_days{year{2024} / May / 14}});
    addTag(storetest::makeTag("a change of the tags rebuilds the page"));
    EXPECT_EQ(stored("today").asString(), "14");
    EXPECT_EQ(page->quoteCard()->text(), "only");
}

}  // namespace
}  // namespace zephron
