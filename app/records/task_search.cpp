#include "records/task_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>

#include "records/search_text.h"

namespace zephron {
namespace {

using Filter = std::array<std::uint64_t, 2>;

void setBit(Filter& filter, std::size_t bit) { filter[bit / 64] |= std::uint64_t{1} << (bit % 64); }

constexpr std::size_t kLetterBits = 26;
constexpr std::size_t kDigitBits = 10;
constexpr std::size_t kPairBits = 128 - kLetterBits - kDigitBits;

// The bit of a letter or digit; nothing for another byte.
std::optional<std::size_t> characterBit(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') return byte - 'a';
    if (byte >= '0' && byte <= '9') return kLetterBits + (byte - '0');
    return std::nullopt;
}

// The filter of a folded text or word, with the offsets (from `offset`, in order) at which a
// character of it continues: a bit for each lower-case ASCII letter and digit that is a whole
// character in it (not followed by a mark or joiner that stays), and the pairs of adjacent bytes
// in it hashed to the other bits. A word occurs in a text only where the text has every bit of
// the word's; and a word of one letter or digit occurs exactly where the text has its bit.
Filter filterOf(std::string_view text, std::span<const std::uint32_t> joins, std::size_t offset) {
    Filter filter{};
    auto join = joins.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        while (join != joins.end() && *join <= offset + i) ++join;
        const bool whole = join == joins.end() || *join != offset + i + 1;
        if (const auto bit = characterBit(byte); bit && whole) setBit(filter, *bit);
        if (i == 0) continue;
        const std::uint32_t pair =
            std::uint32_t(static_cast<unsigned char>(text[i - 1])) << 8 | byte;
        const std::uint64_t hash = std::uint32_t(pair * 0x9E3779B1u);
        setBit(filter, kLetterBits + kDigitBits + std::size_t((hash * kPairBits) >> 32));
    }
    return filter;
}

bool mayHold(const Filter& text, const Filter& word) {
    return ((word[0] & ~text[0]) | (word[1] & ~text[1])) == 0;
}

// The scan below reads eight bytes at a time, in the order they are in memory.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kLow7Bits = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t eightBytes(const char* at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// The top bit of each byte of `bytes` that is zero.
std::uint64_t zeroBytes(std::uint64_t bytes) {
    return ~(((bytes & kLow7Bits) + kLow7Bits) | bytes | kLow7Bits);
}

bool onBoundaries(const std::vector<std::uint32_t>& joins, std::size_t from, std::size_t to) {
    return joins.empty() || (!std::binary_search(joins.begin(), joins.end(), from) &&
                             !std::binary_search(joins.begin(), joins.end(), to));
}

// Whether `word` occurs in folded[begin, end) beginning and ending on character boundaries.
// `folded` has kPadding bytes after its last text, as the scan reads beyond it.
bool holds(std::string_view folded, const std::vector<std::uint32_t>& joins, std::size_t begin,
           std::size_t end, std::string_view word) {
    const std::size_t size = word.size();
    if (size > end - begin) return false;
    const char* const text = folded.data();
    if (size == 1) {
        for (const char* at = text + begin; at < text + end; ++at) {
            at = static_cast<const char*>(std::memchr(at, word[0], std::size_t(text + end - at)));
            if (at == nullptr) return false;
            const auto from = std::size_t(at - text);
            if (onBoundaries(joins, from, from + 1)) return true;
        }
        return false;
    }
    // Eight places at a time, those where the word's first and last bytes are; then the bytes
    // between them.
    const std::uint64_t first = kEveryByte * static_cast<unsigned char>(word.front());
    const std::uint64_t last = kEveryByte * static_cast<unsigned char>(word.back());
    for (std::size_t at = begin; at + size <= end; at += 8) {
        std::uint64_t places =
            zeroBytes((eightBytes(text + at) ^ first) | (eightBytes(text + at + size - 1) ^ last));
        for (; places != 0; places &= places - 1) {
            const std::size_t from = at + std::size_t(std::countr_zero(places)) / 8;
            if (from + size > end) return false;
            if (std::memcmp(text + from + 1, word.data() + 1, size - 2) == 0 &&
                onBoundaries(joins, from, from + size)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

SearchQuery::SearchQuery(std::string_view typed) {
    for (const SearchWord& word : searchWords(typed)) {
        const bool filterDecides =
            word.folded.size() == 1 && characterBit(static_cast<unsigned char>(word.folded[0]));
        words_.push_back({word.folded, filterOf(word.folded, word.joins, 0), filterDecides});
    }
    std::stable_sort(words_.begin(), words_.end(), [](const Word& a, const Word& b) {
        return a.folded.size() > b.folded.size();
    });
}

SearchIndex::Tag SearchIndex::folded(const SearchTagInput& tag) {
    Tag result;
    result.id = tag.id;
    const std::size_t texts = 1 + 2 * tag.tasks.size();
    result.ends.reserve(texts);
    result.filters.reserve(texts);
    result.taskIds.reserve(tag.tasks.size());
    const auto append = [&result](std::string_view text) {
        const std::size_t begin = result.folded.size();
        const std::size_t firstJoin = result.joins.size();
        appendSearchText(text, result.folded, result.joins);
        result.ends.push_back(std::uint32_t(result.folded.size()));
        result.filters.push_back(filterOf(std::string_view(result.folded).substr(begin),
                                          std::span(result.joins).subspan(firstJoin), begin));
    };
    append(tag.name);
    for (const SearchTaskInput& task : tag.tasks) {
        append(task.title);
        append(task.description);
        result.taskIds.push_back(task.id);
    }
    result.folded.append(kPadding, '\0');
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
    const std::vector<SearchQuery::Word>& words = query.words_;
    std::vector<char> inName(words.size());
    const auto found = [&results, maxHits](SearchHit hit) {
        ++results.total;
        if (results.hits.size() < maxHits) results.hits.push_back(hit);
    };
    // A query spends most of its time waiting for texts to come from memory: each tag's are
    // asked for while the tag before it is searched.
    constexpr std::size_t kCacheLine = 64;
    const auto prefetch = [](const Tag& tag) {
        for (std::size_t at = 0; at < tag.folded.size(); at += kCacheLine) {
            __builtin_prefetch(tag.folded.data() + at);
        }
        const auto* const filters = reinterpret_cast<const char*>(tag.filters.data());
        const std::size_t filterBytes = tag.filters.size() * sizeof(Filter);
        for (std::size_t at = 0; at < filterBytes; at += kCacheLine) {
            __builtin_prefetch(filters + at);
        }
    };
    for (std::size_t position = 0; position < tags_.size(); ++position) {
        if (position + 1 < tags_.size()) prefetch(tags_[position + 1]);
        const Tag& tag = tags_[position];
        // Text 0 is the name; 1 + 2t and 2 + 2t are the title and description of task t.
        const auto scan = [&tag](std::size_t text, const SearchQuery::Word& word) {
            return holds(tag.folded, tag.joins, text == 0 ? 0 : tag.ends[text - 1], tag.ends[text],
                         word.folded);
        };
        const auto holdsIn = [&](std::size_t text, const SearchQuery::Word& word) {
            return mayHold(tag.filters[text], word.filter) &&
                   (word.filterDecides || scan(text, word));
        };
        bool nameHoldsAll = true;
        bool nameHoldsAny = false;
        for (std::size_t w = 0; w < words.size(); ++w) {
            inName[w] = holdsIn(0, words[w]);
            nameHoldsAll = nameHoldsAll && inName[w];
            nameHoldsAny = nameHoldsAny || inName[w];
        }
        if (nameHoldsAll) found({tag.id, std::nullopt, true, false, false});
        for (std::size_t t = 0; t < tag.taskIds.size(); ++t) {
            const std::size_t title = 1 + 2 * t;
            const std::size_t description = title + 1;
            bool holdsAll = true;
            for (std::size_t w = 0; holdsAll && w < words.size(); ++w) {
                if (inName[w]) continue;
                const SearchQuery::Word& word = words[w];
                const bool inTitle = mayHold(tag.filters[title], word.filter);
                const bool inDescription = mayHold(tag.filters[description], word.filter);
                holdsAll = (inTitle | inDescription) &&
                           (word.filterDecides || (inTitle && scan(title, word)) ||
                            (inDescription && scan(description, word)));
            }
            if (!holdsAll) continue;
            SearchHit hit{tag.id, tag.taskIds[t], nameHoldsAny, false, false};
            // Where it matched is worked out for the hits kept only.
            for (std::size_t w = 0; results.hits.size() < maxHits && w < words.size(); ++w) {
                hit.inTitle = hit.inTitle || holdsIn(title, words[w]);
                hit.inDescription = hit.inDescription || holdsIn(description, words[w]);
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
