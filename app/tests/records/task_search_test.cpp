#include "records/task_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records/user_text.h"

namespace zephron {

void PrintTo(const SearchHit& hit, std::ostream* out) {
    *out << "{tag " << hit.tagId << ", task "
         << (hit.taskId ? std::to_string(*hit.taskId) : std::string("none"))
         << (hit.inTagName ? ", in the tag name" : "") << (hit.inTitle ? ", in the title" : "")
         << (hit.inDescription ? ", in the description" : "") << "}";
}

namespace {

// Whether a tag named `text` is found by `typed`.
bool finds(const char* typed, const char* text) {
    SearchIndex index;
    index.setTag({1, text, {}});
    return index.find(SearchQuery(typed), 10).total == 1;
}

TEST(TaskSearch, IgnoresCaseAndAccentsAndMatchesWholeCharacters) {
    const struct {
        const char* text;
        const char* typed;
        bool found;
    } cases[] = {
        // Accents, precomposed or combining, in the text or the query.
        {"Café", "cafe", true},
        {"CAFÉ", "cafe", true},
        {"cafe\u0301", "cafe", true},
        {"cafe\u0301", "café", true},
        {"Café", "cafe\u0301", true},
        {"Café", "CAFÉ", true},
        {"naïve", "naive", true},
        {"Phở bò", "pho bo", true},
        {"Łódź", "łodz", true},
        // A letter of its own, not a letter with an accent.
        {"Łódź", "lodz", false},
        {"Ελλάδα", "ελλαδα", true},
        {"e\u0301", "e", true},

        // Case, the same in every language.
        {"Straße", "STRAẞE", true},
        {"STRAẞE", "straße", true},
        {"Straße", "strasse", false},
        {"İstanbul", "istanbul", true},
        {"ISTANBUL", "istanbul", true},
        {"ISTANBUL", "ıstanbul", false},
        {"ΟΔΟΣ", "οδος", true},
        {"οδός", "ΟΔΟΣ", true},

        // Whole characters: emoji with modifiers, sequences and flags.
        {"👍🏽", "👍", false},
        {"👍🏽", "👍🏽", true},
        {"👍🏽 then 👍", "👍", true},
        {"👍", "👍🏽", false},
        {"👨‍👩‍👧", "👨", false},
        {"👨‍👩‍👧", "👨‍👩‍👧", true},
        {"👨‍👩‍👧‍👦", "👨‍👩‍👧", false},
        {"🇩🇪🇫🇷", "🇫🇷", true},
        {"🇩🇪🇫🇷", "🇪🇫", false},
        {"❤️", "❤", true},
        {"❤", "❤️", true},
        {"1️⃣", "1", false},
        {"1️⃣", "1️⃣", true},
        {"#️⃣", "#", false},
        {"a#b", "#", true},
        {"e\u20DD", "e", false},
        {"e\u20DD", "e\u20DD", true},

        // Marks that are part of a letter in their script stay.
        {"किताब", "क", false},
        {"किताब", "कि", true},
        {"กำไร", "ก", false},
        {"กำไร", "กำ", true},
        {"がっこう", "か", false},
        {"がっこう", "が", true},
        {"한국어", "국", true},
        {"한국어", "구", false},
        {"学校に行く", "校", true},
        // Compatibility forms are other characters.
        {"ﬁle", "file", false},

        // Words: every one, anywhere, in any order.
        {"Buy milk and bread", "bread MILK", true},
        {"Buy milk and bread", "milk eggs", false},
        {"dentist", "dent dentist", true},
        {"Tea\twith lemon", "lemon\u3000tea", true},

        // Nothing typed finds nothing.
        {"anything", "", false},
        {"anything", " \t ", false},
        {"é", "\u0301", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finds(c.typed, c.text), c.found)
            << "\"" << c.typed << "\" in \"" << c.text << "\"";
    }
}

TEST(TaskSearch, OnlyWhatAScreenShowsOfATextIsSearched) {
    for (const std::string& prefix :
         {std::string(kShownTextLimit - 3, 'x'), "é" + std::string(kShownTextLimit - 4, 'x')}) {
        const std::string text = prefix + " needle";
        EXPECT_TRUE(finds("ne", text.c_str()));
        EXPECT_FALSE(finds("nee", text.c_str()));
    }
}

// Two tags whose words spread over tag names, titles and descriptions.
std::vector<SearchTagInput> twoTags() {
    return {
        {10,
         "Health",
         {{100, "Call the dentist", ""},
          {101, "Buy toothpaste", "Ask the Dentist which one"},
          {102, "Run", ""}}},
        {20, "Dentist visits", {{200, "Book for March", ""}, {201, "Pay", "by card"}}},
    };
}

TEST(TaskSearch, FindsTagsThenTheirTasksInOrderSayingWhereTheWordsAre) {
    const SearchIndex index = buildSearchIndex(twoTags());
    const struct {
        const char* typed;
        std::vector<SearchHit> hits;
    } cases[] = {
        {"dentist",
         {{10, 100, false, true, false},
          {10, 101, false, false, true},
          {20, std::nullopt, true, false, false},
          {20, 200, true, false, false},
          {20, 201, true, false, false}}},
        // Each word may be in another of the three texts.
        {"dentist march", {{20, 200, true, true, false}}},
        {"health call", {{10, 100, true, true, false}}},
        {"ask toothpaste", {{10, 101, false, true, true}}},
        {"visits card", {{20, 201, true, false, true}}},
        // A tag is found by its own name only.
        {"health run", {{10, 102, true, true, false}}},
        {"march visits dentist pay", {}},
    };
    for (const auto& c : cases) {
        const SearchResults results = index.find(SearchQuery(c.typed), 200);
        EXPECT_EQ(results.hits, c.hits) << c.typed;
        EXPECT_EQ(results.total, c.hits.size()) << c.typed;
    }

    // The cap keeps the first hits and counts them all.
    const SearchResults capped = index.find(SearchQuery("dentist"), 2);
    EXPECT_EQ(capped.hits, (std::vector<SearchHit>{{10, 100, false, true, false},
                                                   {10, 101, false, false, true}}));
    EXPECT_EQ(capped.total, 5u);
    EXPECT_EQ(index.find(SearchQuery("dentist"), 0).total, 5u);
}

// The tag and task ids that `typed` finds.
std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> found(const SearchIndex& index,
                                                                          const char* typed) {
    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> ids;
    for (const SearchHit& hit : index.find(SearchQuery(typed), 200).hits) {
        ids.emplace_back(hit.tagId, hit.taskId);
    }
    return ids;
}

TEST(TaskSearch, KeepsCurrentTagByTag) {
    using Ids = std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>>;
    const std::vector<SearchTagInput> tags = {
        {1, "Errands one", {{11, "errand", ""}}},
        {2, "Errands two", {{21, "errand", ""}}},
        {3, "Errands three", {{31, "errand", ""}}},
    };
    SearchIndex index = buildSearchIndex(tags);
    EXPECT_EQ(index.tagCount(), 3u);

    // A changed tag stays in its place; its old texts are gone.
    index.setTag({2, "Chores two", {{22, "errand", ""}, {23, "Chore", ""}}});
    EXPECT_EQ(found(index, "errand"),
              (Ids{{1, std::nullopt}, {1, 11}, {2, 22}, {3, std::nullopt}, {3, 31}}));
    EXPECT_EQ(found(index, "two"), (Ids{{2, std::nullopt}, {2, 22}, {2, 23}}));

    // A removed tag takes its tasks along; the tags after it are still changed in place.
    index.removeTag(1);
    index.removeTag(99);
    EXPECT_EQ(index.tagCount(), 2u);
    index.setTag({3, "Errands three", {{32, "errand", "again"}}});
    EXPECT_EQ(found(index, "errand"), (Ids{{2, 22}, {3, std::nullopt}, {3, 32}}));

    // A new tag comes last.
    index.setTag({1, "Errands one", {}});
    EXPECT_EQ(found(index, "errands"), (Ids{{3, std::nullopt}, {3, 32}, {1, std::nullopt}}));

    // Building from tags with one id twice keeps the later in the earlier's place.
    const std::vector<SearchTagInput> twice = {
        {1, "first", {}}, {2, "second", {}}, {1, "first again", {}}};
    const SearchIndex built = buildSearchIndex(twice);
    EXPECT_EQ(built.tagCount(), 2u);
    EXPECT_EQ(found(built, "first"), (Ids{{1, std::nullopt}}));
    EXPECT_EQ(found(built, "again"), (Ids{{1, std::nullopt}}));
}

}  // namespace
}  // namespace zephron
