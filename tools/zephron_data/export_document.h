#pragma once
// The export document: every box of a data folder as one JSON text, lossless, so that importing
// it writes box files that hold exactly what the exported ones held. The schema is described in
// the README ("The export document").

#include <zorv/key.h>
#include <zorv/type_registry.h>
#include <zorv/value.h>

#include <QByteArray>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zephron::data {

struct ExportedBox {
    std::string name;
    std::vector<std::pair<zorv::Key, zorv::Value>> entries;  // in the box's key order
};

// A document that is not an export document, with where and why.
class DocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The registry that reads and writes records field by field (field_records.h).
const zorv::TypeRegistry& exportRegistry();

// Writes the document for every box of `dir` that opening it would find (zorv::boxesIn()) to
// `out`, one entry per line, reading one value at a time. Throws, naming the box, when a box's
// file cannot be read whole: not a regular file, unreadable, or damaged (a document of the frames
// before the damage would hold less than the box without saying so).
void writeExportDocument(const std::filesystem::path& dir, std::ostream& out);

// The boxes `text` holds, by name. Throws DocumentError.
std::vector<ExportedBox> readExportDocument(const QByteArray& text);

// Where the entry `index` of the box `box` lies in the document, as DocumentError says it:
// "boxes.NAME[INDEX]", the name escaped as in JSON.
std::string entryPlace(const std::string& box, std::size_t index);

}  // namespace zephron::data
