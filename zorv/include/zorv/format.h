#pragma once
// The box file format in numbers: the type id byte that precedes every value, the key kinds,
// the frame's fixed fields and the names of a box's files. The reader, the writer, the file
// code, the tools and the record adapters all take them from here, so that none of them can
// drift from the others.

#include <cstddef>
#include <cstdint>

namespace zorv::format {

// The byte written before each value.
enum class ValueTypeId : std::uint8_t {
    Null = 0,
    Int = 1,
    Double = 2,
    Bool = 3,
    String = 4,
    ByteList = 5,
    IntList = 6,
    DoubleList = 7,
    BoolList = 8,
    StringList = 9,
    List = 10,
    Map = 11,
    RecordList = 12,
    // 13 … 15 are never written.
    DateTimeWithoutTimeZone = 16,
    BigInt = 17,
    DateTimeWithTimeZone = 18,
    // 19 … 31 are never written.
};

constexpr std::uint8_t typeIdByte(ValueTypeId id) { return static_cast<std::uint8_t>(id); }

// A user adapter with id t is written as t + kFirstUserTypeId; t goes up to kMaxUserTypeId.
inline constexpr int kFirstUserTypeId = 32;
inline constexpr int kMaxUserTypeId = 223;
// Ids fit one byte.
inline constexpr int kTypeIdCount = 256;

// The byte before a key.
enum class KeyKind : std::uint8_t { Int = 0, String = 1 };
// Integer keys are unsigned 32-bit integers: 0 … kMaxIntKey.
inline constexpr std::int64_t kMaxIntKey = 0xFFFFFFFF;

// A frame: uint32 length, key, value (none for a deletion), uint32 CRC-32 of all before it.
inline constexpr std::size_t kFrameLengthSize = 4;
inline constexpr std::size_t kFrameChecksumSize = 4;
inline constexpr std::size_t kMinFrameLength = kFrameLengthSize + kFrameChecksumSize;

// The files of box {name}: "{name}.zorv" with the frames, "{name}.lock" held while the box is
// open, "{name}.zorvc" while a compaction writes the new box file.
inline constexpr const char* kBoxFileExtension = ".zorv";
inline constexpr const char* kLockFileExtension = ".lock";
inline constexpr const char* kCompactionFileExtension = ".zorvc";
// The bytes a repair cuts from a box file are kept beside it, in
// "{name}.zorv.damaged-{yyyyMMdd-HHmmss}" (with "-2", "-3", … when that name is taken). They are
// written to "{name}.zorvd" first, which takes that name once it is whole and synced.
inline constexpr const char* kDamagedFileInfix = ".damaged-";
inline constexpr const char* kSideFileInProgressExtension = ".zorvd";

}  // namespace zorv::format
