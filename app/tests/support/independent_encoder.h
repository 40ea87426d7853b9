/*
 * Builds the bytes of a box file from small static pieces that are joined by the caller. Keys and
 * values are encoded first, each starting with a one-byte type id, and frame then wraps one key
 * and one value with a length and a checksum. Numbers are written lowest byte first, whatever the
 * machine's own order. There is no shared state, and sizes are not checked against the width of
 * their length field.
 */
#pragma once
// A box file encoder of the tests' own, for files as another program would write them.

#include <QByteArray>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace zephron {

// Box files byte by byte from the file format's description, never through the store: one
// frame per key, every value kind the format has.
class IndependentEncoder {
  public:
    // Lowest byte first: 1200 is 0x04B0 and becomes B0 04 00 00.
    static QByteArray u32(std::uint32_t n) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i) bytes += char((n >> (8 * i)) & 0xFF);
        return bytes;
    }
    static QByteArray f64(double number) {
        // Shifting the bits as an integer fixes the byte order: 1.0 becomes six zero bytes, then
        // F0 3F.
        const auto bits = std::bit_cast<std::uint64_t>(number);
        QByteArray bytes;
        for (int i = 0; i < 8; ++i) bytes += char((bits >> (8 * i)) & 0xFF);
        return bytes;
    }
    static QByteArray id(int typeId) { return QByteArray(1, char(typeId)); }

    // Key ids and value ids are numbered apart: 0 here marks an integer key, while in null() it
    // marks a null value.
    static QByteArray intKey(std::uint32_t key) { return id(0) + u32(key); }
    // The length is a single byte, so a key can have at most 255 bytes, counted in its encoded
    // form and not in characters.
    static QByteArray textKey(const QByteArray& key) { return id(1) + char(key.size()) + key; }

    static QByteArray null() { return id(0); }
    // Integers are stored as doubles, so they are exact only up to 2^53 in size.
    static QByteArray integer(std::int64_t n) { return id(1) + f64(double(n)); }
    static QByteArray number(double n) { return id(2) + f64(n); }
    static QByteArray boolean(bool b) { return id(3) + char(b ? 1 : 0); }
    // Has no type id of its own, because the items of a text list share the id of the list.
    static QByteArray rawText(const QByteArray& text) { return u32(text.size()) + text; }
    static QByteArray text(const QByteArray& value) { return id(4) + rawText(value); }
    static QByteArray bytes(const QByteArray& bytes) { return id(5) + u32(bytes.size()) + bytes; }
    static QByteArray intList(std::initializer_list<std::int64_t> items) {
        QByteArray out = id(6) + u32(items.size());
        for (const auto item : items) out += f64(double(item));
        return out;
    }
    static QByteArray doubleList(std::initializer_list<double> items) {
        QByteArray out = id(7) + u32(items.size());
        for (const auto item : items) out += f64(item);
        return out;
    }
    static QByteArray boolList(std::initializer_list<bool> items) {
        QByteArray out = id(8) + u32(items.size());
        for (const auto item : items) out += char(item ? 1 : 0);
        return out;
    }
    static QByteArray textList(std::initializer_list<QByteArray> items) {
        QByteArray out = id(9) + u32(items.size());
        for (const auto& item : items) out += rawText(item);
        return out;
    }
    // Unlike the typed lists, each value here must come already encoded with its own id, so kinds
    // can be mixed.
    static QByteArray list(std::initializer_list<QByteArray> values) {
        QByteArray out = id(10) + u32(values.size());
        for (const auto& value : values) out += value;
        return out;
    }
    static QByteArray map(std::initializer_list<std::pair<QByteArray, QByteArray>> entries) {
        QByteArray out = id(11) + u32(entries.size());
        for (const auto& [key, value] : entries) out += key + value;
        return out;
    }
    // The count comes before the box name, and the name has a one-byte length; the keys follow
    // with their own ids.
    static QByteArray recordList(const QByteArray& box, std::initializer_list<QByteArray> keys) {
        QByteArray out = id(12) + u32(keys.size()) + char(box.size()) + box;
        for (const auto& key : keys) out += key;
        return out;
    }
    static QByteArray localTime(double ms) { return id(16) + f64(ms); }
    static QByteArray bigInt(const QByteArray& digits) {
        return id(17) + char(digits.size()) + digits;
    }
    static QByteArray utcTime(double ms, bool utc) { return id(18) + f64(ms) + char(utc ? 1 : 0); }
    // A record of the program's scheme: written type id, then each field's index and value.
    static QByteArray record(int writtenId,
                             std::initializer_list<std::pair<int, QByteArray>> fields) {
        // The field count and each index take one byte. A record of id 40 whose field 0 is null
        // becomes 28 01 00 00.
        QByteArray out = id(writtenId) + char(fields.size());
        for (const auto& [index, value] : fields) out += char(index) + value;
        return out;
    }

    // Length, key and value, CRC-32 of everything before it.
    static QByteArray frame(const QByteArray& key, const QByteArray& value) {
        // The length counts the whole frame: the 8 is its own four bytes plus the four of the
        // checksum. An integer key (5 bytes) with a null value (1 byte) gives 14.
        const QByteArray body = u32(key.size() + value.size() + 8) + key + value;
        return body + u32(crc32(body));
    }

  private:
    static std::uint32_t crc32(const QByteArray& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            // Where char is signed, a byte above 0x7F would otherwise extend its sign and flip the
            // upper 24 bits of the checksum.
            crc ^= static_cast<std::uint8_t>(byte);
            // The subtraction yields all ones when the lowest bit is set and zero when not, so the
            // polynomial is applied only for a set bit, without a branch.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }
};

}  // namespace zephron
