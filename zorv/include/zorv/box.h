#pragma once
// A typed handle on an open box. For a record type E (deriving ZorvObject) values come back as
// std::shared_ptr<E>; for an untyped box, E = zorv::Value and values come back as Values. The
// handle is cheap to copy: copies share one box.
//
// A typed box never hands out a value of another type. A box file written by something else may
// hold one (a text, a null, another record) under a key of a typed box: such an entry is left out
// of every typed view (length, get, getAt, values, containsKey all agree), stays in the file as
// it is, and is reported once by the store when the box opens (ZorvImpl::takeForeignEntries()).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "zorv/box_base.h"
#include "zorv/zorv_object.h"

namespace zorv {

template <class E>
class Box {
    static_assert(std::is_same_v<E, Value> || std::is_base_of_v<ZorvObject, E>,
                  "a box holds Values or records deriving ZorvObject");

  public:
    static constexpr bool kUntyped = std::is_same_v<E, Value>;
    using Element = std::conditional_t<kUntyped, Value, std::shared_ptr<E>>;

    // The values in key order. Each iteration walks the box afresh, by position.
    class Values {
      public:
        class Iterator {
          public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Element;
            using difference_type = std::ptrdiff_t;

            Iterator() = default;
            Element operator*() const { return Box::fromValue(box_->getValueAt(index_)); }
            Iterator& operator++() {
                ++index_;
                skipForeign();
                return *this;
            }
            Iterator operator++(int) {
                Iterator copy = *this;
                ++*this;
                return copy;
            }
            // Any iterator past the box's current length equals end().
            friend bool operator==(const Iterator& a, const Iterator& b) {
                return a.atEnd() == b.atEnd() && (a.atEnd() || a.index_ == b.index_);
            }

          private:
            friend class Values;
            Iterator(const BoxBase* box, std::size_t index) : box_(box), index_(index) {
                skipForeign();
            }
            bool atEnd() const { return !box_ || index_ >= box_->length(); }
            // Moves past entries of another type; `index_` counts every entry of the box.
            void skipForeign() {
                if (box_ && box_->foreignCount() == 0) return;
                while (!atEnd() && !Box::holds(box_->getValueAt(index_))) ++index_;
            }

            const BoxBase* box_ = nullptr;
            std::size_t index_ = 0;
        };

        explicit Values(std::shared_ptr<BoxBase> box) : box_(std::move(box)) {}
        // Checks that the box is open before walking it.
        Iterator begin() const {
            box_->length();
            return Iterator(box_.get(), 0);
        }
        Iterator end() const { return Iterator(); }

      private:
        std::shared_ptr<BoxBase> box_;
    };

    explicit Box(std::shared_ptr<BoxBase> box) : box_(std::move(box)) {}

    const std::string& name() const { return box_->name(); }
    bool isOpen() const { return box_->isOpen(); }
    bool lazy() const { return box_->lazy(); }

    // The entries of the box's type.
    std::size_t length() const { return box_->length() - box_->foreignCount(); }
    bool isEmpty() const { return length() == 0; }
    bool isNotEmpty() const { return length() > 0; }
    bool containsKey(const Key& key) const {
        if constexpr (kUntyped) {
            return box_->containsKey(key);
        } else {
            return get(key) != nullptr;
        }
    }
    // The value under `key`; null / an empty Value when absent (or of another type).
    Element get(const Key& key) const { return fromValue(box_->getValue(key)); }
    // The value at `index` among the entries of the box's type, in key order, as values() walks
    // them; IndexError outside 0 … length−1.
    Element getAt(std::size_t index) const { return fromValue(box_->getOwnValueAt(index)); }
    Values values() const { return Values(box_); }

    // Whether `value` is of the box's type: always for an untyped box; for a record type, an
    // object of E or of a type deriving from it.
    static bool holds(const Value& value) {
        if constexpr (kUntyped) {
            return true;
        } else {
            if (value.kind() != ValueKind::Object) return false;
            const Object& object = *value.asObject();
            return typeid(object) == typeid(E) || dynamic_cast<const E*>(&object) != nullptr;
        }
    }

    Future<void> put(const Key& key, Element value) {
        return box_->putValue(key, Value(std::move(value)));
    }
    Future<void> putAll(std::vector<std::pair<Key, Element>> entries) {
        std::vector<std::pair<Key, Value>> values;
        values.reserve(entries.size());
        for (auto& [key, value] : entries) values.emplace_back(key, Value(std::move(value)));
        return box_->putAllValues(std::move(values));
    }
    Future<std::int64_t> add(Element value) { return box_->addValue(Value(std::move(value))); }
    Future<void> deleteKey(const Key& key) { return box_->deleteKey(key); }
    Future<void> deleteAll(std::vector<Key> keys) { return box_->deleteAll(std::move(keys)); }

    EventStream<BoxEvent> watch() const { return box_->watch(); }
    Future<void> compact() { return box_->compact(); }
    Future<void> close() { return box_->close(); }

    const std::shared_ptr<BoxBase>& base() const { return box_; }
    // Handles are equal when they share one box.
    friend bool operator==(const Box& a, const Box& b) { return a.box_ == b.box_; }

  private:
    static Element fromValue(Value value) {
        if constexpr (kUntyped) {
            return value;
        } else {
            return value.template as<E>();
        }
    }

    std::shared_ptr<BoxBase> box_;
};

}  // namespace zorv
