#pragma once
// Helpers shared by the encoding tests: hex byte literals, one-call encode and decode, and a
// temporary directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"

namespace zorv::testing {

using ByteVector = std::vector<std::uint8_t>;

// "01 0A ff" → {0x01, 0x0A, 0xFF}.
inline ByteVector hex(const std::string& text) {
    ByteVector bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

inline std::string toHex(const ByteVector& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

inline ByteVector bytesOf(const BinaryWriterImpl& writer) {
    auto view = writer.toBytes();
    return ByteVector(view.begin(), view.end());
}

// write(value) into a fresh writer.
inline ByteVector encode(const Value& value, const TypeRegistry& registry) {
    BinaryWriterImpl writer(registry);
    writer.write(value);
    return bytesOf(writer);
}

// read() of `bytes`, which must be consumed exactly.
inline Value decode(const ByteVector& bytes, const TypeRegistry& registry) {
    BinaryReaderImpl reader(bytes, registry);
    Value value = reader.read();
    EXPECT_TRUE(reader.atEnd()) << "unread bytes after the value";
    return value;
}

inline ByteVector randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    ByteVector bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// A fresh directory under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zorv-") + info->test_suite_name() + "-" + info->name() +
                           "-" + std::to_string(std::random_device{}());
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised test names
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace zorv::testing
