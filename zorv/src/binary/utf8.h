#pragma once
// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF. Also the one-byte-
// per-character (Latin-1) form that record lists use for box names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::utf8 {

// True when `bytes` is well-formed UTF-8.
bool isValid(const std::uint8_t* bytes, std::size_t length);

inline bool isValid(std::string_view text) {
    return isValid(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The UTF-8 text of characters U+0000 … U+00FF given one byte each.
std::string fromLatin1(const std::uint8_t* bytes, std::size_t length);

// The one byte per character of `text`; throws TypeError for a character above U+00FF or text
// that is not valid UTF-8.
std::string toLatin1(std::string_view text);

}  // namespace zorv::utf8
