#pragma once
// Errors raised by the store. Everything the store itself detects is a ZorvError; the decoder's
// bounds failure is a RangeError of its own so callers can tell damage from misuse.

#include <stdexcept>
#include <string>

namespace zorv {

// What a ZorvError is about, for callers that tell the user more than its text.
enum class ZorvErrorKind {
    General,
    // Another process holds the box's lock (a second running program, or a tool repairing it).
    BoxInUse,
    // A box file contradicts its own frames: a frame whose checksum matches holds bytes no key
    // can have, or the file is shorter than the frames the box knows. (A value that cannot be
    // decoded is no damage: it is kept as an UnreadableValue.)
    DamagedFile,
    // add() finds no integer key left: the box holds the largest one a box file can hold.
    KeySpaceExhausted,
    // What is there under a box file's name is no regular file (a folder, a FIFO, a device), so
    // it is not opened: a FIFO would block the opening for ever.
    NotARegularFile,
    // A box name that is no plain name (empty, or with a path separator, "..", or NUL), which
    // would put the box's files outside the store's folder.
    InvalidBoxName,
    // A file operation failed: a full disk, a read-only folder, a missing permission. The message
    // carries the system's wording.
    FileSystemFailure,
    // No snapshot of the data folder has the name asked for.
    NoSuchSnapshot,
};

class ZorvError : public std::runtime_error {
  public:
    explicit ZorvError(const std::string& message, ZorvErrorKind kind = ZorvErrorKind::General)
        : std::runtime_error("ZorvError: " + message), message_(message), kind_(kind) {}

    // The bare message, without the "ZorvError: " prefix of what().
    const std::string& message() const noexcept { return message_; }
    // The text form: "ZorvError: " followed by the message.
    std::string toString() const { return what(); }
    ZorvErrorKind kind() const noexcept { return kind_; }

  private:
    std::string message_;
    ZorvErrorKind kind_;
};

// A read past the readable region of a BinaryReader: "Not enough bytes available."
class RangeError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// Positional access outside 0 … length−1.
class IndexError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// Malformed input that is not a bounds problem: bad UTF-8, an unparsable big integer.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value or key of a kind an operation cannot take (a non-finite stored integer, a key that is
// neither integer nor string compared with a string key, a key outside the encodable range).
class TypeError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

inline constexpr const char* kNotEnoughBytes = "Not enough bytes available.";

}  // namespace zorv
