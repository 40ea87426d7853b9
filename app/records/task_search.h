#pragma once
// Find: the tags and tasks whose texts hold every typed word, as the user types.
//
// A query is the typed text split at white space; a tag is found when its name holds every word,
// a task when every word is in its tag's name, its title or its description (each word in any
// of the three). Words are compared as records/search_text.h folds them: case and accents make no
// difference, and a word matches whole characters only.
//
// The index is a value built from plain texts, not from the records, so that it can be built on
// any thread and handed to the UI thread when done; the UI keeps it current tag by tag from the
// changes it sees. Each tag's texts are kept folded in one block, with a few bits for each text
// that rule out most texts without reading them; a query goes through every tag once: with
// 10,000 tags of 10 tasks, about 2 ms (app_bench BM_FindAmong100000Tasks). An index is not
// shared between threads: it is moved or copied to the thread that uses it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zephron {

// A task as the index reads it. The texts need to live only while the index reads them.
struct SearchTaskInput {
    std::uint64_t id = 0;
    std::string_view title;
    // Empty for a task without one (not the stored "none").
    std::string_view description;
};

// A tag as the index reads it, with its tasks in their order.
struct SearchTagInput {
    std::uint64_t id = 0;
    std::string_view name;
    std::vector<SearchTaskInput> tasks;
};

// The folded words of what the user typed; made once for each keystroke.
class SearchQuery {
  public:
    explicit SearchQuery(std::string_view typed);
    // Nothing typed but white space or lone accents: it finds nothing.
    bool isEmpty() const { return words_.empty(); }

  private:
    friend class SearchIndex;
    struct Word {
        std::string folded;
        // The bits a text has when it may hold the word (task_search.cpp).
        std::array<std::uint64_t, 2> filter;
        // Whether a text holds the word exactly when it has those bits.
        bool filterDecides = false;
    };
    // Longest first: the rarest is tried first.
    std::vector<Word> words_;
};

// A tag or task found, and which of its texts hold a typed word.
struct SearchHit {
    std::uint64_t tagId = 0;
    // None for the tag itself.
    std::optional<std::uint64_t> taskId;
    bool inTagName = false;
    bool inTitle = false;
    bool inDescription = false;

    bool operator==(const SearchHit&) const = default;
};

struct SearchResults {
    // The first hits in order: tags in the index's order, each tag before its tasks, tasks in
    // their tag's order.
    std::vector<SearchHit> hits;
    // How many there are in all, the ones beyond the cap included.
    std::size_t total = 0;
};

class SearchIndex {
  public:
    SearchIndex() = default;

    // The tag with its tasks, in place of the tag with its id, or after the last tag when the
    // index has none with its id.
    void setTag(const SearchTagInput& tag);
    // Leaves out the tag with that id and its tasks; nothing when there is none.
    void removeTag(std::uint64_t tagId);

    std::size_t tagCount() const { return tags_.size(); }

    // The tags and tasks that hold every word of `query`: the first `maxHits` of them, with the
    // count of all. An empty query finds nothing.
    SearchResults find(const SearchQuery& query, std::size_t maxHits) const;

  private:
    // One tag's texts folded in one block: its name, then the title and the description of each
    // task, each ending at the next of `ends`, and kPadding bytes after them.
    struct Tag {
        std::uint64_t id = 0;
        std::string folded;
        std::vector<std::uint32_t> ends;
        // Where a character continues inside `folded` (records/search_text.h), in order.
        std::vector<std::uint32_t> joins;
        // For each text, its letters and digits and the pairs of adjacent bytes in it, as bits
        // (task_search.cpp): a word whose bits are not all there is not searched for in it.
        std::vector<std::array<std::uint64_t, 2>> filters;
        std::vector<std::uint64_t> taskIds;
    };
    static Tag folded(const SearchTagInput& tag);
    // The bytes after a tag's texts, which a query reads eight at a time.
    static constexpr std::size_t kPadding = 8;

    std::vector<Tag> tags_;
    std::unordered_map<std::uint64_t, std::size_t> positions_;
};

// The index of `tags` in their order, as setTag() for each would make it (a later tag with the
// id of an earlier one takes its place). Touches nothing else, so it may run on any thread.
SearchIndex buildSearchIndex(std::span<const SearchTagInput> tags);

}  // namespace zephron
