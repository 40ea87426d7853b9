#pragma once
// A box key: an unsigned 32-bit integer or a string of at most 255 UTF-8 bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace zorv {

class Key {
public:
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    Key(I integer) : v_(static_cast<std::int64_t>(integer)) {}  // NOLINT: keys convert implicitly
    Key(std::string text) : v_(std::move(text)) {}  // NOLINT
    Key(const char* text) : v_(std::string(text)) {}  // NOLINT

    bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isString() const { return !isInt(); }
    std::int64_t asInt() const { return std::get<std::int64_t>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }

    // The key's text form: decimal digits for integers, the text itself for strings.
    std::string toString() const { return isInt() ? std::to_string(asInt()) : asString(); }

    friend bool operator==(const Key&, const Key&) = default;

    std::size_t hash() const {
        return isInt() ? std::hash<std::int64_t>{}(asInt()) : std::hash<std::string>{}(asString());
    }

private:
    std::variant<std::int64_t, std::string> v_;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.hash(); }
};

}  // namespace zorv
