#include "records/task_search.h"

#include <algorithm>
#include <cstring>

#include "records/search_text.h"

namespace zephron {
namespace {

// Whether `word` occurs in folded[begin, end) beginning and ending on character boundaries.
bool holds(std::string_view folded, const std::vector<std::uint32_t>& joins, std::size_t begin,
           std::size_t end, std::string_view word) {
    if (word.size() > end - begin) return false;
    const char* const text = folded.data();
    const char first = word[0];
    const std::size_t rest = word.size() - 1;
    // The last place the word can start.
    const char* const last = text + end - word.size();
    for (const char* at = text + begin; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, first, std::size_t(last - at) + 1));
        if (at == nullptr) return false;
        if (std::memcmp(at + 1, word.data() + 1, rest) != 0) continue;
        const auto from = std::uint32_t(at - text);
        const auto to = std::uint32_t(from + word.size());
        if (joins.empty() || (!std::binary_search(joins.begin(), joins.end(), from) &&
                              !std::binary_search(joins.begin(), joins.end(), to))) {
            return true;
        }
    }
    return false;
}

}  // namespace

SearchQuery::SearchQuery(std::string_view typed) : words_(searchWords(typed)) {
    std::stable_sort(words_.begin(), words_.end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
}

SearchIndex::Tag SearchIndex::folded(const SearchTagInput& tag) {
    Tag result;
    result.id = tag.id;
    result.ends.reserve(1 + 2 * tag.tasks.size());
    result.taskIds.reserve(tag.tasks.size());
    const auto append = [&result](std::string_view text) {
        appendSearchText(text, result.folded, result.joins);
        result.ends.push_back(std::uint32_t(result.folded.size()));
    };
    append(tag.name);
    for (const SearchTaskInput& task : tag.tasks) {
        append(task.title);
        append(task.description);
        result.taskIds.push_back(task.id);
    }
    result.folded.shrink_to_fit();
    result.joins.shrink_to_fit();
    return result;
}

void SearchIndex::setTag(const SearchTagInput& tag) {
    Tag entry = folded(tag);
    const auto [found, added] = positions_.try_emplace(tag.id, tags_.size());
    if (added) {
        tags_.push_back(std::move(entry));
    } else {
        tags_[found->second] = std::move(entry);
    }
}

void SearchIndex::removeTag(std::uint64_t tagId) {
    const auto found = positions_.find(tagId);
    if (found == positions_.end()) return;
    const std::size_t position = found->second;
    positions_.erase(found);
    tags_.erase(tags_.begin() + std::ptrdiff_t(position));
    for (std::size_t i = position; i < tags_.size(); ++i) positions_[tags_[i].id] = i;
}

SearchResults SearchIndex::find(const SearchQuery& query, std::size_t maxHits) const {
    SearchResults results;
    if (query.isEmpty()) return results;
    const std::vector<std::string>& words = query.words();
    std::vector<char> inName(words.size());
    const auto found = [&results, maxHits](SearchHit hit) {
        ++results.total;
        if (results.hits.size() < maxHits) results.hits.push_back(hit);
    };
    for (const Tag& tag : tags_) {
        const auto holdsIn = [&tag](std::size_t begin, std::size_t end, std::string_view word) {
            return holds(tag.folded, tag.joins, begin, end, word);
        };
        bool nameHoldsAll = true;
        bool nameHoldsAny = false;
        for (std::size_t w = 0; w < words.size(); ++w) {
            inName[w] = holdsIn(0, tag.ends[0], words[w]);
            nameHoldsAll = nameHoldsAll && inName[w];
            nameHoldsAny = nameHoldsAny || inName[w];
        }
        if (nameHoldsAll) found({tag.id, std::nullopt, true, false, false});
        for (std::size_t t = 0; t < tag.taskIds.size(); ++t) {
            const std::size_t titleBegin = tag.ends[2 * t];
            const std::size_t titleEnd = tag.ends[2 * t + 1];
            const std::size_t descriptionEnd = tag.ends[2 * t + 2];
            bool holdsAll = true;
            for (std::size_t w = 0; holdsAll && w < words.size(); ++w) {
                holdsAll = inName[w] || holdsIn(titleBegin, titleEnd, words[w]) ||
                           holdsIn(titleEnd, descriptionEnd, words[w]);
            }
            if (!holdsAll) continue;
            SearchHit hit{tag.id, tag.taskIds[t], nameHoldsAny, false, false};
            // Where it matched is worked out for the hits kept only.
            for (std::size_t w = 0; results.hits.size() < maxHits && w < words.size(); ++w) {
                hit.inTitle = hit.inTitle || holdsIn(titleBegin, titleEnd, words[w]);
                hit.inDescription =
                    hit.inDescription || holdsIn(titleEnd, descriptionEnd, words[w]);
            }
            found(hit);
        }
    }
    return results;
}

SearchIndex buildSearchIndex(std::span<const SearchTagInput> tags) {
    SearchIndex index;
    for (const SearchTagInput& tag : tags) index.setTag(tag);
    return index;
}

}  // namespace zephron
