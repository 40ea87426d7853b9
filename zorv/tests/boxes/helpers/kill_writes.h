#pragma once
// The write sequence of the kill tests: write i puts valueFor(i) under key i % keys (kKeyCount,
// or kCompactingKeyCount to make the box compact every few dozen writes), so any prefix of the
// sequence leaves a state the reader can recognise.

#include <cstdint>
#include <string>

namespace zorv::testing {

inline constexpr std::int64_t kKeyCount = 100;
inline constexpr std::int64_t kCompactingKeyCount = 4;
inline constexpr const char* kKillBox = "killed";
// The snapshot loop takes a snapshot after every this many writes.
inline constexpr std::int64_t kWritesPerSnapshot = 7;

// "{i}:" and a filler whose length varies with i, so frames end at many different offsets.
inline std::string valueFor(std::int64_t i) {
    return std::to_string(i) + ":" +
           std::string(static_cast<std::size_t>((i * 37) % 300), static_cast<char>('a' + i % 26));
}

}  // namespace zorv::testing
