/*
 * Checks a sorted container that also finds entries by position, using a std::map fed with the
 * same operations as the reference. Random and append-heavy sequences go to both, and
 * expectMatches then compares them. The generators have fixed seeds, so a failing sequence can be
 * repeated. The other tests cover position shifts after removals, index errors and reuse after
 * clear.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "util/indexable_skip_list.h"

namespace zorv {
namespace {

// Three-way order: negative, zero or positive. Comparing instead of returning a - b avoids signed
// overflow for operands far apart.
struct IntCompare {
    int operator()(int a, int b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};
// Entries carry their key, as frames do.
using Entry = std::pair<int, std::string>;
// Returns a reference into the entry, so it is valid only as long as that entry lives.
struct KeyOfEntry {
    const int& operator()(const Entry& entry) const { return entry.first; }
};
using IntList = IndexableSkipList<int, Entry, IntCompare, KeyOfEntry>;

// "v7" and the like, built by appending: GCC 12 warns, wrongly, about prepending to a temporary.
std::string tagged(char tag, int n) {
    std::string text(1, tag);
    return text += std::to_string(n);
}

// Every observable of the list must agree with the ordered map: length, lookups, order and
// the value at every position.
void expectMatches(const IntList& list, const std::map<int, std::string>& oracle) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(list.length(), oracle.size());
    std::size_t position = 0;
    auto it = list.begin();
    for (const auto& [key, value] : oracle) {
        ASSERT_NE(it, list.end());
        EXPECT_EQ(it.key(), key);
        EXPECT_EQ(it->second, value);
        EXPECT_EQ(list.getAt(position).second, value) << "position " << position;
        ++it;
        ++position;
    }
    // Reaching the end after exactly as many steps as the map has entries rules out surplus nodes
    // in the chain.
    EXPECT_EQ(it, list.end());
}

TEST(IndexableSkipList, RandomInsertsAndRemovalsAgreeWithOrderedMap) {
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        IntList list;
        std::map<int, std::string> oracle;
        for (int step = 0; step < 600; ++step) {
            const int key = static_cast<int>(random() % 300);
            // About one step in three removes. With 600 steps over 300 keys, both present and
            // absent keys come up for insert and remove.
            if (random() % 3 == 0) {
                auto removed = list.remove(key);
                auto it = oracle.find(key);
                // Has to be fatal: if the two disagreed, the code below could dereference the
                // map's end iterator.
                ASSERT_EQ(removed.has_value(), it != oracle.end());
                if (removed) {
                    EXPECT_EQ(removed->second, it->second);
                    oracle.erase(it);
                }
            } else {
                const std::string value = std::to_string(step);
                auto previous = list.insert({key, value});
                // Looked up before the map is updated, so it still holds the old value that insert
                // should hand back.
                auto it = oracle.find(key);
                ASSERT_EQ(previous.has_value(), it != oracle.end());
                if (previous) {
                    EXPECT_EQ(previous->second, it->second);
                }
                oracle[key] = value;
            }
            if (step % 50 == 0) expectMatches(list, oracle);
        }
        expectMatches(list, oracle);
        EXPECT_GE(list.height(), 1);
        EXPECT_LE(list.height(), IntList::kMaxLevels);
    }
}

// Appends take a shortcut past the last node; interleaving them with removals of the last
// entries and inserts in the middle must keep positions exact.
TEST(IndexableSkipList, AppendsMixedWithTailRemovalsKeepPositions) {
    std::mt19937 random(99);
    IntList list;
    std::map<int, std::string> oracle;
    int next = 0;
    for (int step = 0; step < 3000; ++step) {
        // Values 0 to 5 append a new highest key, 6 and 7 remove the last entry, and 8 and 9 write
        // to a random key below next, which may replace an entry or bring back a removed one. With
        // an empty map, 6 and 7 fall through to that last branch, where next > 0 prevents a modulo
        // by zero.
        const auto choice = random() % 10;
        if (choice < 6) {
            list.insert({next, tagged('v', next)});
            oracle[next] = tagged('v', next);
            ++next;
        } else if (choice < 8 && !oracle.empty()) {
            const int last = oracle.rbegin()->first;
            ASSERT_TRUE(list.remove(last).has_value());
            oracle.erase(last);
        } else if (next > 0) {
            const int key = static_cast<int>(random() % next);
            list.insert({key, tagged('m', step)});
            oracle[key] = tagged('m', step);
        }
    }
    expectMatches(list, oracle);
}

TEST(IndexableSkipList, RemovingEvenKeysLeavesOddKeysAtHalfPositions) {
    IntList list;
    for (int key = 0; key < 1000; ++key) list.insert({key, std::to_string(key)});
    for (int key = 0; key < 1000; key += 2) ASSERT_TRUE(list.remove(key).has_value());
    ASSERT_EQ(list.length(), 500u);
    for (std::size_t i = 0; i < 500; ++i) {
        // With the even keys gone, position i holds key 2i + 1: position 0 has 1 and position 499
        // has 999.
        EXPECT_EQ(list.getAt(i).second, std::to_string(2 * i + 1));
    }
}

TEST(IndexableSkipList, PositionOutsideRangeIsAnIndexError) {
    IntList list;
    EXPECT_THROW(list.getAt(0), IndexError);
    list.insert({5, "five"});
    list.insert({7, "seven"});
    EXPECT_EQ(list.getAt(0).second, "five");
    EXPECT_EQ(list.getAt(1).second, "seven");
    // Two entries make 0 and 1 the valid positions, so the length itself is already out of range.
    EXPECT_THROW(list.getAt(2), IndexError);
}

TEST(IndexableSkipList, RemovingAbsentKeyChangesNothing) {
    IntList list;
    list.insert({1, "a"});
    EXPECT_FALSE(list.remove(2).has_value());
    EXPECT_EQ(list.length(), 1u);
    list.clear();
    EXPECT_EQ(list.length(), 0u);
    EXPECT_EQ(list.begin(), list.end());
    // A cleared list has to accept new entries, with positions starting again at 0.
    list.insert({3, "c"});
    EXPECT_EQ(list.getAt(0).second, "c");
}

}  // namespace
}  // namespace zorv
