// Find among a heavy user's 10,000 tags of 10 tasks: each keystroke of a typed word ("d", "de",
// "den", ... "dentist") makes the query and asks the index for the first 200 results with their
// count; and the index is built from the texts, as a worker thread builds it after start. The
// texts are to-do phrases of everyday words, a few with accents, emoji or other scripts, and
// descriptions on about half of the tasks.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_data.h"
#include "manual_timing.h"
#include "median.h"
#include "records/task_search.h"

namespace zephron::bench {
namespace {

constexpr std::size_t kShownResults = 200;

// From "dentist a" on, the query has a second word, so the cycle covers both one-word and two-word
// queries.
constexpr std::array<std::string_view, 10> kKeystrokes = {
    "d",      "de",      "den",       "dent",       "denti",
    "dentis", "dentist", "dentist a", "dentist ap", "dentist app"};

constexpr std::array<std::string_view, 24> kTagWords = {
    "Home",     "Work",   "Garden",  "Errands", "Health",    "Family",    "Finance", "Car",
    "Projects", "School", "Reading", "Travel",  "Birthdays", "Groceries", "Kitchen", "Office",
    "Sport",    "Music",  "Friends", "Repairs", "Café",      "Ideas",     "Weekend", "Holidays"};

// Many words contain "den", some at the start (dentist, denim) and some further in (garden,
// student, accident), so the short keystrokes meet both kinds. The size is written out: with fewer
// entries than 120 the rest would be empty views, which a phrase could then pick.
constexpr std::array<std::string_view, 120> kWords = {
    "buy",      "call",      "book",        "pay",          "send",     "fix",      "clean",
    "order",    "pick",      "up",          "the",          "a",        "for",      "with",
    "and",      "to",        "from",        "before",       "after",    "on",       "at",
    "dentist",  "dental",    "appointment", "deadline",     "deliver",  "denim",    "garden",
    "student",  "president", "accident",    "evidence",     "identity", "incident", "idea",
    "dinner",   "bread",     "milk",        "eggs",         "coffee",   "tickets",  "train",
    "flight",   "hotel",     "passport",    "insurance",    "invoice",  "taxes",    "report",
    "meeting",  "slides",    "review",      "draft",        "email",    "letter",   "package",
    "parcel",   "plumber",   "doctor",      "pharmacy",     "vet",      "dog",      "cat",
    "walk",     "run",       "gym",         "yoga",         "bike",     "tyres",    "oil",
    "window",   "door",      "kitchen",     "bathroom",     "paint",    "shelf",    "lamp",
    "birthday", "gift",      "card",        "party",        "cake",     "mum",      "dad",
    "grandma",  "neighbour", "school",      "homework",     "teacher",  "books",    "library",
    "return",   "renew",     "cancel",      "subscription", "bank",     "rent",     "bills",
    "water",    "plants",    "seeds",       "tomatoes",     "roses",    "lawn",     "hedge",
    "Monday",   "Tuesday",   "Friday",      "weekend",      "tomorrow", "today",    "soon",
    "café",     "résumé",    "Müller",      "naïve",        "Zürich",   "🎉",        "👍🏽",
    "東京"};

// Tasks whose titles and descriptions are phrases of `kWords`; deterministic.
struct BenchTexts {
    std::vector<std::string> tagNames;
    std::vector<std::string> titles;
    std::vector<std::string> descriptions;
    // Refers to the strings in the three vectors above, so those must not grow or change while the
    // inputs are in use.
    std::vector<SearchTagInput> inputs;

    // Draws all the texts first and builds the inputs in a second pass. The draws come from one
    // generator in a fixed order, so adding, removing or moving a draw, or resizing a word list,
    // changes the texts after it and with them the "found" counters.
    BenchTexts() {
        // The fixed seed gives the same sequence on each run. How a distribution maps that
        // sequence to numbers is left to the standard library, so another library may produce
        // other texts.
        std::mt19937 random(34);
        // Gives an index from 0 to count - 1; count must be at least 1, since 0 - 1 would wrap
        // around to the largest std::size_t.
        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        const auto phrase = [&](std::size_t minWords, std::size_t maxWords) {
            // Both bounds are included: phrase(2, 8) takes 2 + pick(7), which is 2 to 8 words.
            const std::size_t count = minWords + pick(maxWords - minWords + 1);
            std::string text;
            for (std::size_t w = 0; w < count; ++w) {
                if (w > 0) text += ' ';
                text += kWords[pick(kWords.size())];
            }
            return text;
        };
        const std::size_t tasks = std::size_t(kManyTags) * kTasksPerTag;
        tagNames.reserve(kManyTags);
        titles.reserve(tasks);
        descriptions.reserve(tasks);
        for (int t = 0; t < kManyTags; ++t) {
            // The number keeps the names distinct, as there are only 24 words for 10,000 tags.
            tagNames.push_back(std::string(kTagWords[pick(kTagWords.size())]) + " " +
                               std::to_string(t));
            for (int k = 0; k < kTasksPerTag; ++k) {
                titles.push_back(phrase(2, 8));
                // An empty description costs one draw; the other half of the tasks get 4 to 20
                // words.
                descriptions.push_back(pick(2) == 0 ? std::string() : phrase(4, 20));
            }
        }
        // The views are taken once every text is in place.
        inputs.reserve(kManyTags);
        for (int t = 0; t < kManyTags; ++t) {
            SearchTagInput tag{std::uint64_t(t), tagNames[std::size_t(t)], {}};
            for (int k = 0; k < kTasksPerTag; ++k) {
                // The position in the flat text vectors, which also numbers the task uniquely
                // across the tags: task 4 of tag 3 is 3 * 10 + 4 = 34.
                const std::size_t task = std::size_t(t) * kTasksPerTag + std::size_t(k);
                tag.tasks.push_back({task, titles[task], descriptions[task]});
            }
            inputs.push_back(std::move(tag));
        }
    }
};

// Built on the first call and then shared by both benchmarks, which call it before their loops so
// that making the texts is not measured. Being static, it also keeps the strings alive for the
// inputs that refer to them.
const BenchTexts& benchTexts() {
    static const BenchTexts texts;
    return texts;
}

void BM_FindAmong100000Tasks(benchmark::State& state) {
    // Built once, outside the timing: only the queries are measured here.
    const SearchIndex index = buildSearchIndex(benchTexts().inputs);
    std::vector<double> samples;
    std::array<std::vector<double>, kKeystrokes.size()> byKeystroke;
    std::array<std::size_t, kKeystrokes.size()> totals{};
    std::size_t next = 0;
    for (auto _ : state) {
        // The keystrokes take turns, so each one's samples are spread over the whole run.
        const std::size_t keystroke = next;
        next = (next + 1) % kKeystrokes.size();
        SearchResults results;
        // Making the query is part of the measured work, as it would be for each key pressed.
        timeIteration(state, samples, [&] {
            results = index.find(SearchQuery(kKeystrokes[keystroke]), kShownResults);
        });
        benchmark::DoNotOptimize(results);
        // Relies on timeIteration having just appended this iteration's time to the samples.
        byKeystroke[keystroke].push_back(samples.back());
        // The index does not change between rounds, so the last count written stands for the
        // keystroke.
        totals[keystroke] = results.total;
    }
    // This median mixes all ten keystrokes and can hide a slow one, hence the separate medians
    // below.
    state.counters["median_ms"] = median(samples);
    for (std::size_t k = 0; k < kKeystrokes.size(); ++k) {
        const std::string typed(kKeystrokes[k]);
        state.counters["median_ms '" + typed + "'"] = median(byKeystroke[k]);
        state.counters["found '" + typed + "'"] = double(totals[k]);
    }
}
// A multiple of the number of keystrokes, so each gets the same share: 10 * 30 = 300 iterations,
// 30 samples each.
BENCHMARK(BM_FindAmong100000Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kKeystrokes.size() * 30);

void BM_BuildFindIndexOf100000Tasks(benchmark::State& state) {
    const BenchTexts& texts = benchTexts();
    std::vector<double> samples;
    for (auto _ : state) {
        // Declared anew outside the timed call, so the assignment replaces an empty index and the
        // built one is destroyed after the measurement.
        SearchIndex index;
        timeIteration(state, samples, [&] { index = buildSearchIndex(texts.inputs); });
        benchmark::DoNotOptimize(index);
    }
    state.counters["median_ms"] = median(samples);
}
BENCHMARK(BM_BuildFindIndexOf100000Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace zephron::bench
