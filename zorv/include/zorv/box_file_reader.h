#pragma once
// Reads a box file without opening its box, for tools that look into a box: no lock is taken and
// nothing is created, cut or written, so a program that has the box open is never disturbed.
//
// scan() goes through the file frame by frame and holds one frame at a time (beside a read
// buffer of some tens of kilobytes), so a box file of any size can be scanned; readContents()
// keeps what the frames leave, as opening the box would. Either reads the file as far as it
// reaches when the read begins: frames appended meanwhile are not seen.
//
// The valid frames end at the first frame that is not whole, is shorter than the smallest frame
// or whose CRC-32 does not match. Nothing after it counts, not even a frame that would be valid
// on its own, because opening the box cuts the file there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "zorv/key.h"
#include "zorv/type_registry.h"
#include "zorv/value.h"

namespace zorv {

// One valid frame, as a scan meets it.
struct BoxFileFrame {
    Key key;
    Value value;               // null for a deletion
    bool deletion = false;     // the frame deletes its key
    std::uint64_t offset = 0;  // where the frame begins in the file
    std::uint32_t length = 0;  // its bytes, the length field and the checksum included
};

// How far the valid frames of a box file reach.
struct BoxFileExtent {
    std::uint64_t fileSize = 0;  // the file's size when the read began
    // Where the valid frames end: fileSize for an intact file, otherwise where the first invalid
    // frame begins.
    std::uint64_t validEnd = 0;

    bool isIntact() const { return validEnd == fileSize; }
    friend bool operator==(const BoxFileExtent&, const BoxFileExtent&) = default;
};

// What the valid frames of a box file leave: the entries the box would hold after opening it,
// in the box's key order (integer keys ascending, then text keys in the order of their UTF-16
// code units), and how far those frames reach.
struct BoxFileContents {
    std::vector<std::pair<Key, Value>> entries;
    BoxFileExtent extent;
};

class BoxFileReader {
  public:
    using FrameHandler = std::function<void(BoxFileFrame&& frame)>;

    // A reader of the box file at `path` (see boxFilePath() in box_name.h). Values of adapted
    // types are read with the adapters of `registry`, which must outlive the reader; the built-in
    // types (date-times, big integers) are read whether `registry` has their adapters or not.
    BoxFileReader(std::filesystem::path path, const TypeRegistry& registry);

    const std::filesystem::path& path() const { return path_; }

    // Hands every valid frame to `onFrame`, in file order, and says how far they reach.
    // Throws std::system_error when the file cannot be read. A frame whose checksum matches but
    // whose key or value cannot be decoded (a type id without an adapter, bytes no value can
    // have) ends the scan with the decoder's error, as it fails the opening of the box: ZorvError,
    // RangeError, FormatError or TypeError. The frames before it have been handed over by then.
    BoxFileExtent scan(const FrameHandler& onFrame) const;

    // Hands over, in the box's key order, the frame that leaves each entry: the last frame of
    // each key, when it holds a value. The file is read twice through one handle: first to note
    // where each key's last frame lies (failing as scan() does, before anything is handed over),
    // then to read those frames alone. One value is held at a time, so memory grows with the
    // number of keys, never with the size of their values or of the file. Throws ZorvError of
    // kind DamagedFile when a noted frame no longer checks at the second reading (the file was
    // rewritten meanwhile).
    BoxFileExtent scanEntries(const FrameHandler& onEntry) const;

    // The entries the valid frames leave, after a scan; fails as scan() does.
    BoxFileContents readContents() const;

  private:
    std::filesystem::path path_;
    const TypeRegistry& registry_;
};

}  // namespace zorv
