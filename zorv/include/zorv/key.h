#pragma once
// A box key: an unsigned 32-bit integer or a string of at most 255 UTF-8 bytes.
//
// Every entry of a box holds its key, and so does every stored record, so a key is kept to
// 16 bytes: the integer in place, a text behind a pointer of its own (text keys are few).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace zorv {

class Key {
  public:
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) Key(I integer)
        : int_(static_cast<std::int64_t>(integer)) {}  // NOLINT: keys convert implicitly
    Key(std::string text)                              // NOLINT
        : text_(std::make_unique<const std::string>(std::move(text))) {}
    Key(const char* text) : Key(std::string(text)) {}  // NOLINT

    Key(const Key& other)
        : int_(other.int_),
          text_(other.text_ ? std::make_unique<const std::string>(*other.text_) : nullptr) {}
    Key& operator=(const Key& other) {
        if (this != &other) *this = Key(other);
        return *this;
    }
    Key(Key&&) noexcept = default;
    Key& operator=(Key&&) noexcept = default;

    bool isInt() const { return text_ == nullptr; }
    bool isString() const { return !isInt(); }
    // Each throws std::bad_variant_access for a key of the other kind.
    std::int64_t asInt() const {
        if (!isInt()) throw std::bad_variant_access();
        return int_;
    }
    const std::string& asString() const {
        if (!isString()) throw std::bad_variant_access();
        return *text_;
    }

    // The key's text form: decimal digits for integers, the text itself for strings.
    std::string toString() const { return isInt() ? std::to_string(int_) : *text_; }

    friend bool operator==(const Key& a, const Key& b) {
        if (a.isInt() != b.isInt()) return false;
        return a.isInt() ? a.int_ == b.int_ : *a.text_ == *b.text_;
    }

    std::size_t hash() const {
        return isInt() ? std::hash<std::int64_t>{}(int_) : std::hash<std::string>{}(*text_);
    }

  private:
    std::int64_t int_ = 0;                     // the integer; 0 for a text key
    std::unique_ptr<const std::string> text_;  // the text; null for an integer key
};

struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.hash(); }
};

}  // namespace zorv
