#pragma once
// The scheme every record adapter reads: a field count, then that many pairs of a field index
// and a value. A later index replaces an earlier one, an index the record does not know is read
// and ignored by simply never being asked for, and an index never seen counts as null.

#include <zorv/binary_reader.h>
#include <zorv/binary_writer.h>
#include <zorv/format.h>
#include <zorv/value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/record_identity.h"

namespace zephron {

class RecordFields {
  public:
    static RecordFields read(zorv::BinaryReader& reader);

    // The value under `index`, null when it never appeared.
    const zorv::Value& at(int index) const;

    // Typed views of a field. Each throws zorv::TypeError when the field is missing, null or of
    // another kind, except that takeOptionalText takes null as "absent". The texts are moved
    // out of the fields, so each is taken once.
    std::string takeText(int index);
    std::optional<std::string> takeOptionalText(int index);
    std::int64_t integer(int index) const;
    bool boolean(int index) const;
    const zorv::ValueList& list(int index) const;
    // The fields every record gained later are read leniently, so that a file from elsewhere
    // with an odd value there still opens: an identifier that is no text counts as none (the
    // record is given one), a change time that is no integer as the epoch.
    std::string takeIdentifier(int index);
    ChangeTime changeTime(int index) const;
    // Likewise for the other fields added later: a text, or an integer that fits an int; none
    // when absent or of another kind.
    std::optional<std::string> takeLaterText(int index);
    std::optional<int> laterInteger(int index) const;

  private:
    // Records have a handful of fields: a flat list read in one allocation beats a tree, which
    // matters when a box of thousands of tasks is loaded at start.
    std::vector<std::pair<int, zorv::Value>> values_;
};

// The writing side of the scheme: each call writes one field, its index and its value, exactly as
// writing the field's zorv::Value would, without making the value first (a tag of many tasks is
// written at every change of one of them).
void writeTextField(zorv::BinaryWriter& writer, int index, std::string_view text);
// An absent text is written as null.
void writeOptionalTextField(zorv::BinaryWriter& writer, int index,
                            const std::optional<std::string>& text);
void writeBoolField(zorv::BinaryWriter& writer, int index, bool value);
// A record's identifier under `index` and its change time under `index` + 1 (an integer of
// milliseconds since 1970 UTC), each only when the record has one; identityFieldCount() says
// how many fields that writes.
int identityFieldCount(const std::string& uid, ChangeTime modifiedAt);
void writeIntegerField(zorv::BinaryWriter& writer, int index, std::int64_t value);
void writeIdentityFields(zorv::BinaryWriter& writer, int index, const std::string& uid,
                         ChangeTime modifiedAt);
// The start of a list field (type List) of `count` values; the values follow, each written as
// its own value.
void writeListFieldStart(zorv::BinaryWriter& writer, int index, std::size_t count);

// Throws zorv::TypeError: `value` is not of the type named `expected`.
[[noreturn]] void throwNotA(const zorv::Value& value, const std::string& expected);

}  // namespace zephron
