#pragma once
// An ordered map with positional access in expected logarithmic time: a skip list of at most
// 12 levels (enough for 4^12 entries) whose links carry widths (how many positions a link
// skips). Appending or looking up a key greater than every key present — sequential integer
// keys, the common case — takes no comparisons beyond one with the last key, because the last
// node of every level is kept.
//
// Each value carries its own key, which KeyOf (a stateless callable) reads from it: the key is
// stored once, inside the value, and never copied beside it. Nodes come from blocks the list
// owns, one free list per height, so an entry costs no allocator header or rounding and loading
// a box allocates once per thousands of entries; the blocks go back when the list is cleared.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "zorv/zorv_error.h"

namespace zorv {

template <class K, class V, class Compare, class KeyOf>
class IndexableSkipList {
  public:
    static constexpr int kMaxLevels = 12;

  private:
    // Nodes are laid out with exactly as many links and widths as their level needs. The level
    // count may sit in the value's tail padding.
    struct Node {
        [[no_unique_address]] V value;
        std::uint8_t levels;  // node level + 1

        Node(V&& v, int lv) : value(std::move(v)), levels(static_cast<std::uint8_t>(lv)) {}
        const K& key() const { return KeyOf{}(value); }
        Node** next() { return reinterpret_cast<Node**>(this + 1); }
        // width()[L]: positions from this node's predecessor on level L to this node.
        std::uint32_t* width() { return reinterpret_cast<std::uint32_t*>(next() + levels); }

        static std::size_t bytesFor(int levels) {
            const std::size_t bytes =
                sizeof(Node) + levels * (sizeof(Node*) + sizeof(std::uint32_t));
            return (bytes + alignof(Node) - 1) / alignof(Node) * alignof(Node);
        }
    };
    static_assert(alignof(Node) >= alignof(Node*));

    // Hands out node memory from blocks that grow from a few kilobytes (boxes are mostly small)
    // to 64 KiB; a released node waits in the free list of its height for the next node of that
    // height.
    class NodePool {
      public:
        void* allocate(int levels) {
            void*& freed = free_[static_cast<std::size_t>(levels - 1)];
            if (freed) return std::exchange(freed, *static_cast<void**>(freed));
            const std::size_t bytes = Node::bytesFor(levels);
            if (left_ < bytes) {
                // operator new's alignment covers a node's.
                blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockBytes_));
                next_ = blocks_.back().get();
                left_ = blockBytes_;
                blockBytes_ = std::min(2 * blockBytes_, kLargestBlock);
            }
            void* memory = next_;
            next_ += bytes;
            left_ -= bytes;
            return memory;
        }
        void release(void* memory, int levels) {
            void*& freed = free_[static_cast<std::size_t>(levels - 1)];
            *static_cast<void**>(memory) = freed;
            freed = memory;
        }
        void clear() {
            blocks_.clear();
            next_ = nullptr;
            left_ = 0;
            blockBytes_ = kSmallestBlock;
            free_.fill(nullptr);
        }

      private:
        static constexpr std::size_t kSmallestBlock = 4096;
        static constexpr std::size_t kLargestBlock = 64 * 1024;
        static_assert(alignof(Node) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        static_assert(kSmallestBlock >=
                      sizeof(Node) + kMaxLevels * (sizeof(Node*) + sizeof(std::uint32_t)));

        std::vector<std::unique_ptr<std::byte[]>> blocks_;
        std::byte* next_ = nullptr;
        std::size_t left_ = 0;
        std::size_t blockBytes_ = kSmallestBlock;
        std::array<void*, kMaxLevels> free_{};
    };

  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = V;
        using difference_type = std::ptrdiff_t;
        using pointer = const V*;
        using reference = const V&;

        Iterator() = default;
        reference operator*() const { return node_->value; }
        pointer operator->() const { return &node_->value; }
        const K& key() const { return node_->key(); }
        Iterator& operator++() {
            node_ = node_->next()[0];
            return *this;
        }
        Iterator operator++(int) {
            auto copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

      private:
        friend class IndexableSkipList;
        explicit Iterator(Node* node) : node_(node) {}
        Node* node_ = nullptr;
    };

    explicit IndexableSkipList(Compare compare = Compare())
        : compare_(std::move(compare)), random_(std::random_device{}()) {
        tail_.fill(nullptr);
        tailPos_.fill(-1);
        headNext_.fill(nullptr);
    }
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;
    ~IndexableSkipList() { clear(); }

    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    int height() const { return height_; }

    // Values in key order, walking level 0 afresh.
    Iterator begin() const { return Iterator(headNext_[0]); }
    Iterator end() const { return Iterator(); }

    const V* get(const K& key) const {
        Node* node = findNode(key);
        return node ? &node->value : nullptr;
    }

    // Throws IndexError unless 0 ≤ index < length.
    const V& getAt(std::size_t index) const { return nodeAt(index)->value; }

    // Sets the value under its key; returns the previous value when the key was present. The
    // value is taken by reference so that it moves once, into its node.
    std::optional<V> insert(V&& value) {
        const K& key = KeyOf{}(value);
        if (!tail_[0] || compare_(key, tail_[0]->key()) > 0) {
            append(std::move(value));
            return std::nullopt;
        }
        Path path;
        walk(key, path);
        Node* candidate = nextOf(path.update[0], 0);
        if (candidate && compare_(key, candidate->key()) == 0) {
            return std::exchange(candidate->value, std::move(value));
        }
        const int levelsBefore = height_;
        const int level = newLevel();
        if (level == levelsBefore) {
            path.update[level] = nullptr;
            path.rank[level] = -1;
        }
        // `key` lives in `value`: it is not read again once the value moves into the node.
        Node* node = createNode(std::move(value), level + 1);
        const std::int64_t pos = path.rank[0] + 1;
        for (int l = 0; l <= level; ++l) {
            Node* pred = path.update[l];
            node->next()[l] = nextOf(pred, l);
            linkAfter(pred, l, node);
            node->width()[l] = static_cast<std::uint32_t>(pos - path.rank[l]);
            if (Node* succ = node->next()[l]) {
                succ->width()[l] -= node->width()[l] - 1;
                ++tailPos_[l];
            } else {
                tail_[l] = node;
                tailPos_[l] = pos;
            }
        }
        for (int l = level + 1; l < height_; ++l) {
            if (Node* succ = nextOf(path.update[l], l)) {
                ++succ->width()[l];
                ++tailPos_[l];
            }
        }
        ++length_;
        return std::nullopt;
    }

    // Removes the key; returns its value when it was present.
    std::optional<V> remove(const K& key) {
        Path path;
        walk(key, path);
        Node* node = nextOf(path.update[0], 0);
        if (!node || compare_(key, node->key()) != 0) return std::nullopt;
        for (int l = 0; l < height_; ++l) {
            Node* pred = path.update[l];
            Node* succ = nextOf(pred, l);
            if (succ == node) {
                linkAfter(pred, l, node->next()[l]);
                if (Node* after = node->next()[l]) {
                    after->width()[l] += node->width()[l] - 1;
                    --tailPos_[l];
                } else {
                    tail_[l] = pred;
                    tailPos_[l] = path.rank[l];
                }
            } else if (succ) {
                --succ->width()[l];
                --tailPos_[l];
            }
        }
        if (node->levels == height_ && height_ > 1 && headNext_[height_ - 1] == nullptr) {
            --height_;
        }
        --length_;
        std::optional<V> removed(std::move(node->value));
        destroyNode(node);
        return removed;
    }

    void clear() {
        for (Node* node = headNext_[0]; node; node = node->next()[0]) node->~Node();
        pool_.clear();
        headNext_.fill(nullptr);
        tail_.fill(nullptr);
        tailPos_.fill(-1);
        height_ = 1;
        length_ = 0;
    }

  private:
    // Predecessors of a key on every level, with their positions; null stands for the head,
    // whose position is −1. Only the levels below `height_` are filled, and only those are read.
    struct Path {
        std::array<Node*, kMaxLevels> update;
        std::array<std::int64_t, kMaxLevels> rank;
    };

    // Links a node whose key is greater than every key present after the last node of each of
    // its levels: no search, no path, and no node after it whose width would change.
    void append(V&& value) {
        const int level = newLevel();
        Node* node = createNode(std::move(value), level + 1);
        const auto pos = static_cast<std::int64_t>(length_);
        for (int l = 0; l <= level; ++l) {
            linkAfter(tail_[l], l, node);
            node->width()[l] = static_cast<std::uint32_t>(pos - tailPos_[l]);
            tail_[l] = node;
            tailPos_[l] = pos;
        }
        ++length_;
    }

    Node* createNode(V&& value, int levels) {
        Node* node = new (pool_.allocate(levels)) Node(std::move(value), levels);
        std::fill_n(node->next(), levels, nullptr);
        std::fill_n(node->width(), levels, 0u);
        return node;
    }
    void destroyNode(Node* node) {
        const int levels = node->levels;
        node->~Node();
        pool_.release(node, levels);
    }

    Node* nextOf(Node* x, int level) const { return x ? x->next()[level] : headNext_[level]; }
    void linkAfter(Node* x, int level, Node* node) {
        (x ? x->next()[level] : headNext_[level]) = node;
    }

    void walk(const K& key, Path& path) const {
        Node* x = nullptr;
        std::int64_t pos = -1;
        for (int l = height_ - 1; l >= 0; --l) {
            while (Node* next = nextOf(x, l)) {
                if (compare_(key, next->key()) <= 0) break;
                pos += next->width()[l];
                x = next;
            }
            path.update[l] = x;
            path.rank[l] = pos;
        }
    }

    Node* findNode(const K& key) const {
        // A key past the last one, which every new sequential key is, needs no walk.
        if (!tail_[0] || compare_(key, tail_[0]->key()) > 0) return nullptr;
        Node* x = nullptr;
        for (int l = height_ - 1; l >= 0; --l) {
            while (Node* next = nextOf(x, l)) {
                if (compare_(key, next->key()) <= 0) break;
                x = next;
            }
        }
        Node* candidate = nextOf(x, 0);
        return candidate && compare_(key, candidate->key()) == 0 ? candidate : nullptr;
    }

    Node* nodeAt(std::size_t index) const {
        if (index >= length_) throw IndexError("Index out of range: " + std::to_string(index));
        const auto target = static_cast<std::int64_t>(index);
        Node* x = nullptr;
        std::int64_t pos = -1;
        for (int l = height_ - 1; l >= 0 && pos != target; --l) {
            while (Node* next = nextOf(x, l)) {
                if (pos + next->width()[l] > target) break;
                pos += next->width()[l];
                x = next;
            }
        }
        return x;
    }

    // A new node's level; the list grows by at most one level per insertion.
    int newLevel() {
        const int level = drawLevel();
        return level < height_ ? level : height_++;
    }

    // Each further level is kept with probability one quarter, up to the twelfth: a search
    // makes as many comparisons as with one half, and a node carries 1⅓ links on average
    // instead of 2, which is memory every entry of a loaded box pays.
    int drawLevel() {
        int level = 0;
        std::uint64_t bits = random_();
        while ((bits & 3u) == 0 && level < kMaxLevels - 1) {
            ++level;
            bits >>= 2;
        }
        return level;
    }

    Compare compare_;
    NodePool pool_;
    std::mt19937_64 random_;
    std::array<Node*, kMaxLevels> headNext_;
    std::array<Node*, kMaxLevels> tail_;  // last node of each level, null when the level is empty
    std::array<std::int64_t, kMaxLevels> tailPos_;
    int height_ = 1;
    std::size_t length_ = 0;
};

}  // namespace zorv
