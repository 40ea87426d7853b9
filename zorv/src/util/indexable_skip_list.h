#pragma once
// An ordered map with positional access in expected logarithmic time: a skip list of at most
// 12 levels whose links carry widths (how many positions a link skips). Appending a key greater
// than every key present — sequential integer keys, the common case — takes no comparisons
// beyond one with the last key, because the last node of every level is kept.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <random>
#include <utility>

#include "zorv/zorv_error.h"

namespace zorv {

template <class K, class V, class Compare>
class IndexableSkipList {
public:
    static constexpr int kMaxLevels = 12;

private:
    // Nodes are allocated with exactly as many links and widths as their level needs.
    struct Node {
        K key;
        V value;
        int levels;  // node level + 1

        Node(K k, V v, int lv) : key(std::move(k)), value(std::move(v)), levels(lv) {}
        Node** next() { return reinterpret_cast<Node**>(this + 1); }
        // width()[L]: positions from this node's predecessor on level L to this node.
        std::uint32_t* width() { return reinterpret_cast<std::uint32_t*>(next() + levels); }

        static Node* create(K k, V v, int levels) {
            void* memory = ::operator new(sizeof(Node) +
                                          levels * (sizeof(Node*) + sizeof(std::uint32_t)));
            Node* node = new (memory) Node(std::move(k), std::move(v), levels);
            std::fill_n(node->next(), levels, nullptr);
            std::fill_n(node->width(), levels, 0u);
            return node;
        }
        static void destroy(Node* node) {
            node->~Node();
            ::operator delete(node);
        }
    };
    static_assert(alignof(Node) >= alignof(Node*));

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
        const K& key() const { return node_->key; }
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

    // Sets the key's value; returns the previous value when the key was present.
    std::optional<V> insert(K key, V value) {
        Path path;
        if (tail_[0] && compare_(key, tail_[0]->key) > 0) {
            path.update = tail_;
            path.rank = tailPos_;
        } else {
            walk(key, path);
            Node* candidate = nextOf(path.update[0], 0);
            if (candidate && compare_(key, candidate->key) == 0) {
                return std::exchange(candidate->value, std::move(value));
            }
        }
        int level = drawLevel();
        if (level >= height_) {
            level = height_;
            path.update[level] = nullptr;
            path.rank[level] = -1;
            ++height_;
        }
        Node* node = Node::create(std::move(key), std::move(value), level + 1);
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
        if (!node || compare_(key, node->key) != 0) return std::nullopt;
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
        Node::destroy(node);
        return removed;
    }

    void clear() {
        Node* node = headNext_[0];
        while (node) {
            Node* next = node->next()[0];
            Node::destroy(node);
            node = next;
        }
        headNext_.fill(nullptr);
        tail_.fill(nullptr);
        tailPos_.fill(-1);
        height_ = 1;
        length_ = 0;
    }

private:
    // Predecessors of a key on every level, with their positions; null stands for the head,
    // whose position is −1.
    struct Path {
        std::array<Node*, kMaxLevels> update{};
        std::array<std::int64_t, kMaxLevels> rank{};
    };

    Node* nextOf(Node* x, int level) const { return x ? x->next()[level] : headNext_[level]; }
    void linkAfter(Node* x, int level, Node* node) {
        (x ? x->next()[level] : headNext_[level]) = node;
    }

    void walk(const K& key, Path& path) const {
        Node* x = nullptr;
        std::int64_t pos = -1;
        for (int l = height_ - 1; l >= 0; --l) {
            while (Node* next = nextOf(x, l)) {
                if (compare_(key, next->key) <= 0) break;
                pos += next->width()[l];
                x = next;
            }
            path.update[l] = x;
            path.rank[l] = pos;
        }
    }

    Node* findNode(const K& key) const {
        Node* x = nullptr;
        for (int l = height_ - 1; l >= 0; --l) {
            while (Node* next = nextOf(x, l)) {
                if (compare_(key, next->key) <= 0) break;
                x = next;
            }
        }
        Node* candidate = nextOf(x, 0);
        return candidate && compare_(key, candidate->key) == 0 ? candidate : nullptr;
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

    // Each further level is kept with probability one half, up to the twelfth.
    int drawLevel() {
        int level = 0;
        std::uint64_t bits = random_();
        while ((bits & 1u) == 0 && level < kMaxLevels - 1) {
            ++level;
            bits >>= 1;
        }
        return level;
    }

    Compare compare_;
    std::mt19937_64 random_;
    std::array<Node*, kMaxLevels> headNext_;
    std::array<Node*, kMaxLevels> tail_;  // last node of each level, null when the level is empty
    std::array<std::int64_t, kMaxLevels> tailPos_;
    int height_ = 1;
    std::size_t length_ = 0;
};

}  // namespace zorv
