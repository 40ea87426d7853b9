#pragma once
// Box file bytes made by an encoder of the test's own, so that the store is held to the file
// format rather than to its own writer.

#include <bit>
#include <cstdint>
#include <string>

namespace zorv::testing {

struct FileBytes {
    static std::string le32(std::uint32_t n) {
        std::string bytes;
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
        return bytes;
    }
    static std::string binary64(double number) {
        const auto bits = std::bit_cast<std::uint64_t>(number);
        std::string bytes;
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
        return bytes;
    }
    static std::string intKey(std::uint32_t key) { return '\x00' + le32(key); }
    static std::string textKey(const std::string& key) {
        return '\x01' + std::string(1, static_cast<char>(key.size())) + key;
    }
    static std::string text(const std::string& value) {
        return '\x04' + le32(static_cast<std::uint32_t>(value.size())) + value;
    }
    static std::string integer(double value) { return '\x01' + binary64(value); }
    // Type id 18: milliseconds since the epoch, then true for UTC.
    static std::string utcDateTime(double milliseconds) {
        return '\x12' + binary64(milliseconds) + '\x01';
    }
    // A record of NoteAdapter (user id 1, written as 33): its text with a byte count.
    static std::string note(const std::string& text) {
        return '\x21' + le32(static_cast<std::uint32_t>(text.size())) + text;
    }
    // Length, key and value (none for a deletion), then the CRC-32 of everything before it.
    static std::string frame(const std::string& keyAndValue) {
        const std::string body =
            le32(static_cast<std::uint32_t>(keyAndValue.size() + 8)) + keyAndValue;
        return body + le32(crc32(body));
    }
    static std::uint32_t crc32(const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= static_cast<std::uint8_t>(byte);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }
};
}  // namespace zorv::testing
